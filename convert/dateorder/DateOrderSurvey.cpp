#include "DateOrderSurvey.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ColumnList.h"
#include "QsoDate.h"
#include "TextLineReader.h"

namespace kestrane {
namespace {

constexpr std::array<DateOrder, 4> kOrders = {DateOrder::MMDDYY, DateOrder::DDMMYY, DateOrder::YYMMDD,
                                              DateOrder::YYDDMM};

std::size_t IndexOf(DateOrder order) { return static_cast<std::size_t>(order); }

void CountDates(std::string_view dateColumn, DateOrderSurvey& survey) {
    for (const DateOrder order : kOrders) {
        if (QsoDateOfTextColumn(dateColumn, order)) ++survey.datedLines[IndexOf(order)];
    }
}

void FindBest(DateOrderSurvey& survey) {
    survey.bestDatedLines = *std::max_element(survey.datedLines.begin(), survey.datedLines.end());
    for (const DateOrder order : kOrders) {
        if (survey.datedLines[IndexOf(order)] == survey.bestDatedLines) survey.best.push_back(order);
    }
}

}  // namespace

std::optional<std::string_view> ReadsOnlyOnce(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return std::nullopt;
    if (fs::is_fifo(status)) return "a pipe";
    if (fs::is_socket(status)) return "a socket";
    if (fs::is_character_file(status) || fs::is_block_file(status)) return "a device";
    return std::nullopt;
}

DateOrderSurvey SurveyDateOrders(SystemFile& source) {
    TextLineReader lines(source);
    ColumnList columns;
    DateOrderSurvey survey;
    while (!lines.AtEnd()) {
        ++survey.lines;
        // A line too long to be a log line gives no date in any order.
        const SourceLine line = lines.ReadLine();
        if (line.TooLong()) continue;
        columns.Split(line.text);
        if (columns.size() > 0) CountDates(columns[0], survey);
    }
    FindBest(survey);
    source.Rewind();
    return survey;
}

}  // namespace kestrane

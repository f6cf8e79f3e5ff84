#include "DateOrderSurvey.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ColumnList.h"
#include "QsoDate.h"
#include "SystemFile.h"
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

bool ReadsOnlyOnce(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && (std::filesystem::is_fifo(status) || std::filesystem::is_socket(status) ||
                      std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status));
}

DateOrderSurvey SurveyDateOrders(const std::string& path) {
    SystemFile source = SystemFile::OpenRegularForReading(path, SystemFile::ReadLock::None);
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
    return survey;
}

}  // namespace kestrane

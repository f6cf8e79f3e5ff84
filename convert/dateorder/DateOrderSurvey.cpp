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

// The enum's value is the index, so the four orders must keep the values 0 to 3.
std::size_t IndexOf(DateOrder order) { return static_cast<std::size_t>(order); }

// The date of the line before, under each order: "" before the first
// dated line.
using LastDates = std::array<std::string, 4>;

void WeighDates(std::string_view dateColumn, std::string_view today, LastDates& last, DateOrderSurvey& survey) {
    for (const DateOrder order : kOrders) {
        // Dates are YYYYMMDD: their texts compare as the days do.
        const std::optional<std::string> date = QsoDateOfTextColumn(dateColumn, order);
        if (!date || *date > today) continue;
        DateOrderEvidence& evidence = survey.evidence[IndexOf(order)];
        std::string& before = last[IndexOf(order)];
        ++evidence.datedLines;
        if (!before.empty()) {
            ++evidence.steps;
            if (*date >= before) ++evidence.forwardSteps;
        }
        before = *date;
    }
}

// Whether time order alone picks best over an order whose dates fit the
// log as well: only when at least three steps in four go forward.
bool ClearlyInTimeOrder(const DateOrderEvidence& best) { return 4 * best.forwardSteps >= 3 * best.steps; }

void FindBest(DateOrderSurvey& survey) {
    const auto& evidence = survey.evidence;
    std::vector<DateOrder> ranked(kOrders.begin(), kOrders.end());
    std::stable_sort(ranked.begin(), ranked.end(), [&](DateOrder a, DateOrder b) {
        return evidence[IndexOf(a)].Score() > evidence[IndexOf(b)].Score();
    });
    const DateOrderEvidence& top = evidence[IndexOf(ranked[0])];
    const DateOrderEvidence& next = evidence[IndexOf(ranked[1])];
    if (top.Score() > next.Score() && (top.datedLines > next.datedLines || ClearlyInTimeOrder(top))) {
        survey.best = {ranked[0]};
        return;
    }
    // Undecided: every order that scores as well as the runner-up or better.
    for (const DateOrder order : kOrders) {
        if (evidence[IndexOf(order)].Score() >= next.Score()) survey.best.push_back(order);
    }
    // A log of a single year up to 2012 reads as YYDDMM just as well as it
    // reads as MMDDYY (06/15/07 is 15 June 2007, or 15 July 2006), and its
    // dates cannot tell the two apart. No locale and no standard writes the
    // year, then the day, then the month: of two such orders, that one goes.
    if (survey.best.size() == 2 && survey.best.back() == DateOrder::YYDDMM) survey.best.pop_back();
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

DateOrderSurvey SurveyDateOrders(SystemFile& source, std::string_view today) {
    TextLineReader lines(source);
    ColumnList columns;
    DateOrderSurvey survey;
    LastDates last;
    while (!lines.AtEnd()) {
        ++survey.lines;
        // A line too long to be a log line gives no date in any order.
        const SourceLine line = lines.ReadLine();
        if (line.TooLong()) continue;
        columns.Split(line.text);
        if (columns.size() > 0) WeighDates(columns[0], today, last, survey);
    }
    FindBest(survey);
    source.Rewind();
    return survey;
}

}  // namespace kestrane

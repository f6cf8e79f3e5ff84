#include "EntityHistory.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "EntityHistoryText.h"
#include "LookupSchema.h"

namespace kestrane::history {
namespace {

namespace schema = lookup::schema::history;

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MMZ" as a moment; open when empty.
std::optional<QsoMoment> MomentOfText(std::string_view text, QsoMoment open) {
    if (text.empty()) return open;
    if (text.size() != 10 && text.size() != 17) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() == 17 && (text[10] != 'T' || text[13] != ':' || text[16] != 'Z')) return std::nullopt;
    const std::string date = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
                             std::string(text.substr(8, 2));
    const std::string time = text.size() == 17 ? std::string(text.substr(11, 2)) + std::string(text.substr(14, 2)) : "";
    return QsoMomentOf(date, time);
}

// A prefix of letters and digits, or @ and an entity's number.
bool IsPattern(std::string_view pattern) {
    const std::string_view body = pattern.starts_with('@') ? pattern.substr(1) : pattern;
    const auto allowed = [&pattern](char c) {
        return (c >= '0' && c <= '9') || (!pattern.starts_with('@') && c >= 'A' && c <= 'Z');
    };
    return !body.empty() && std::all_of(body.begin(), body.end(), allowed);
}

// The moment as the database holds it: YYYYMMDDHHMM, or NULL when open.
jet::Cell MomentCell(QsoMoment moment) {
    if (moment == 0 || moment == kToday) return std::monostate{};
    return std::to_string(moment);
}

HistoryRow ParseRow(std::string_view line, std::size_t lineNumber) {
    const auto fail = [lineNumber](const std::string& why) {
        return std::runtime_error("entity history, line " + std::to_string(lineNumber) + ": " + why);
    };
    const std::vector<std::string_view> fields = SplitAt(line, '\t');
    if (fields.size() != 10) throw fail("10 tab-separated fields expected, " + std::to_string(fields.size()) + " found");
    HistoryRow row;
    row.pattern = fields[0];
    const auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), row.dxcc);
    if (!(row.pattern.empty() || IsPattern(row.pattern)) || error != std::errc() ||
        end != fields[1].data() + fields[1].size() || row.dxcc < 0) {
        throw fail("a pattern (PREFIX or @N) and a DXCC number expected");
    }
    row.name = fields[2];
    const std::optional<QsoMoment> starts = MomentOfText(fields[3], 0);
    const std::optional<QsoMoment> ends = MomentOfText(fields[4], kToday);
    if (!starts || !ends || *starts >= *ends) throw fail("starts and ends must be moments, in that order");
    row.starts = *starts;
    row.ends = *ends;
    row.source = fields[8];
    if (row.name.empty() || row.source.empty()) throw fail("every row needs the entity's name and a source");
    return row;
}

}  // namespace

std::vector<HistoryRow> ParseEntityHistory(std::string_view text) {
    std::vector<HistoryRow> rows;
    const std::vector<std::string_view> lines = SplitAt(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.starts_with('#')) continue;
        rows.push_back(ParseRow(line, i + 1));
    }
    return rows;
}

std::vector<HistoryRow> BuiltInEntityHistory() { return ParseEntityHistory(kEntityHistoryText); }

jet::Table EntityHistoryTable(const std::vector<HistoryRow>& rows) {
    jet::Table table{schema::kTable,
                     {{schema::kPattern, jet::ColumnType::Text},
                      {schema::kDxcc, jet::ColumnType::LongInteger},
                      {schema::kName, jet::ColumnType::Text},
                      {schema::kStarts, jet::ColumnType::Text},
                      {schema::kEnds, jet::ColumnType::Text}}};
    for (const HistoryRow& row : rows) {
        if (row.pattern.empty()) continue;
        table.rows.push_back({row.pattern, row.dxcc, row.name, MomentCell(row.starts), MomentCell(row.ends)});
    }
    return table;
}

}  // namespace kestrane::history

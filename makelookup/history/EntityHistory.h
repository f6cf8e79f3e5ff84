#pragma once

// The DXCC entity history: where and when calls counted for another DXCC
// entity than today's country file gives them. Its rows are
// dxcc-history.tsv's, one fact a line, tab-separated, its columns
//
//   pattern entity name from until then kind basis source note
//   Y2      229    GERMAN DEMOCRATIC REPUBLIC  1973-09-17  1990-10-03  230 ...
//   @517    85     BONAIRE,CURACAO (NETH ANTILLES)  (empty)  2010-10-10T04:00Z ...
//
// as the file's own comment explains: calls that start with the PREFIX, or
// every call that today's country file gives to entity @N, counted for the
// entity (0: none) from (inclusive) until (exclusive), each a UTC day
// YYYY-MM-DD, a day and time YYYY-MM-DDTHH:MMZ, or empty for open. A row
// without a pattern is a fact that no call pattern can tell.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JetWriter.h"
#include "QsoMoment.h"

namespace kestrane::history {

struct HistoryRow {
    std::string pattern;     // PREFIX, @N, or empty
    std::int32_t dxcc = 0;   // 0: no entity
    std::string name;
    QsoMoment starts = 0;     // 0: open
    QsoMoment ends = kToday;  // kToday: open
    std::string source;
};

// The rows of text in the form above. Throws std::runtime_error naming the
// line of a row that is not in that form.
std::vector<HistoryRow> ParseEntityHistory(std::string_view text);

// The rows of the history built into the program.
std::vector<HistoryRow> BuiltInEntityHistory();

// Table History of a lookup database (LookupSchema.h) holding the rows
// that have a pattern.
jet::Table EntityHistoryTable(const std::vector<HistoryRow>& rows);

}  // namespace kestrane::history

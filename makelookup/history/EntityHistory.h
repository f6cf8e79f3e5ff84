#pragma once

// The DXCC entity history: what calls counted for in the past, where that
// differs from today's country file. Its rows are dxcc-history.tsv's, one
// fact a line, tab-separated; a line starting with # is a comment:
//
//   prefix  dxcc  name  starts  ends  source
//   Y2      229   German Democratic Republic     1990-10-03   https://...
//   PJ2     85    Netherlands Antilles           2010-10-10 04:00  https://...
//
// Calls starting with prefix counted for the entity numbered dxcc, named
// name, from starts (inclusive) until ends (exclusive): each a UTC day
// YYYY-MM-DD, or a day and time YYYY-MM-DD HH:MM, or empty for open.
// source says where the fact comes from; it stays in the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JetWriter.h"
#include "QsoMoment.h"

namespace kestrane::history {

struct HistoryRow {
    std::string prefix;
    std::int32_t dxcc = 0;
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

// Table History of a lookup database (LookupSchema.h) holding rows.
jet::Table EntityHistoryTable(const std::vector<HistoryRow>& rows);

}  // namespace kestrane::history

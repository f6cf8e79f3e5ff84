#include "ColumnList.h"

#include <algorithm>

namespace kestrane {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
// Room for doubled-quote texts beyond this is not kept for the next line.
constexpr std::size_t kKeptCapacity = 64 * 1024;

// Blanks are the bytes 1 to 32; the text ends at its first NUL.
bool IsBlank(char c) { return static_cast<unsigned char>(c - 1) < 32; }

// The first byte from position on that is no blank, or end.
const char* SkipBlanks(const char* position, const char* end) {
    while (position != end && IsBlank(*position)) ++position;
    return position;
}

// The closing quote of the quoted column whose text starts at from: the
// next quote that is not doubled, or end when the column runs to the end.
// doubled tells whether a doubled quote came before it.
const char* ClosingQuote(const char* from, const char* end, bool& doubled) {
    for (;;) {
        from = std::find(from, end, kQuote);
        if (end - from < 2 || from[1] != kQuote) return from;
        doubled = true;
        from += 2;
    }
}

}  // namespace

// The text of a quoted column whose quotes all come in pairs, each pair
// made one quote.
std::string_view ColumnList::Unquote(std::string_view quoted, std::size_t lineSize) {
    // Every such text of the line is shorter than the line: with this room
    // the string never moves while columns point into it.
    if (unquoted_.empty()) unquoted_.reserve(lineSize);
    const std::size_t start = unquoted_.size();
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        unquoted_.push_back(quoted[i]);
        if (quoted[i] == kQuote) ++i;
    }
    return std::string_view(unquoted_).substr(start);
}

void ColumnList::Split(std::string_view line) {
    if (unquoted_.capacity() > kKeptCapacity) std::string().swap(unquoted_);
    unquoted_.clear();
    const std::string_view text = line.substr(0, line.find('\0'));
    const char* const end = text.data() + text.size();
    const char* position = SkipBlanks(text.data(), end);
    // Counted in a local: a store to a kept column could otherwise be the
    // count itself, as far as the compiler knows.
    std::size_t count = 0;
    const auto add = [&](std::string_view column) {
        if (count < kKeptColumns) columns_[count] = column;
        ++count;
    };
    while (position != end) {
        std::string_view column;
        if (*position == kQuote) {
            bool doubled = false;
            const char* const closing = ClosingQuote(position + 1, end, doubled);
            column = std::string_view(position + 1, closing);
            if (doubled && count < kKeptColumns) column = Unquote(column, text.size());
            position = closing == end ? end : closing + 1;
        } else {
            const char* const start = position;
            // A double quote is text inside an unquoted column.
            while (position != end && !IsBlank(*position) && *position != kComma) ++position;
            column = std::string_view(start, position);
        }
        add(column);
        position = SkipBlanks(position, end);
        if (position == end || *position != kComma) continue;
        if (++position == end) add({});
        position = SkipBlanks(position, end);
    }
    count_ = count;
}

}  // namespace kestrane

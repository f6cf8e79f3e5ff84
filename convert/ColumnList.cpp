#include "ColumnList.h"

#include <algorithm>
#include <cstdint>
#include <array>

namespace kestrane {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
// Room for doubled-quote texts beyond this is not kept for the next line.
constexpr std::size_t kKeptCapacity = 64 * 1024;

// What a byte means to the splitter. One look-up per byte: a line is
// scanned byte by byte, and its columns are too short for a library search
// to pay for its call.
enum class ByteKind : unsigned char { Text, Blank, Comma };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (std::size_t c = 1; c <= 32; ++c) kinds[c] = ByteKind::Blank;
    kinds[static_cast<unsigned char>(kComma)] = ByteKind::Comma;
    return kinds;
}();

ByteKind KindOf(char c) { return kByteKinds[static_cast<unsigned char>(c)]; }

// The first byte from position on that is not of the given kind, or end.
const char* Skip(ByteKind kind, const char* position, const char* end) {
    while (position != end && KindOf(*position) == kind) ++position;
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
    const char* position = Skip(ByteKind::Blank, text.data(), end);
    // Counted in a local: a store to a kept column could otherwise be the
    // count itself, as far as the compiler knows.
    std::size_t count = 0;
    std::uint64_t quoted = 0;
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
            if (count < kKeptColumns) quoted |= std::uint64_t{1} << count;
            position = closing == end ? end : closing + 1;
        } else {
            const char* const start = position;
            // A double quote is text inside an unquoted column.
            position = Skip(ByteKind::Text, position, end);
            column = std::string_view(start, position);
        }
        add(column);
        position = Skip(ByteKind::Blank, position, end);
        if (position == end || *position != kComma) continue;
        if (++position == end) add({});
        position = Skip(ByteKind::Blank, position, end);
    }
    count_ = count;
    quoted_ = quoted;
}

}  // namespace kestrane

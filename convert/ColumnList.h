#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// The columns of one comma-separated line. The list is reused from line to
// line so that a run does not allocate per line or per column.
//
// Splitting rule:
// - blanks are the bytes 1 to 32; the text ends at its first NUL;
// - blanks at the start are skipped;
// - a column that starts with a double quote runs to the next double quote
//   that is not doubled ("" stands for one "), or to the end of the text;
// - any other column runs to the next blank or comma;
// - blanks after a column are skipped, then one comma and the blanks after
//   it; a comma that is the last byte of the text adds one empty column.
// So blanks around commas vanish, an unquoted Joe Smith is two columns, and
// text right after a closing quote is a column of its own.
//
// A column is a view of the line that was split, except one with doubled
// quotes, whose text the list keeps itself: the columns stay valid while
// that line does and until the next Split.
//
// Memory stays bounded whatever the line: columns past kKeptColumns (far
// more than any layout reads) are counted but not kept, and the room for
// doubled-quote texts that a long line needed is given back afterwards.
class ColumnList {
public:
    static constexpr std::size_t kKeptColumns = 64;

    void Split(std::string_view line);

    // Every column of the line, kept or not.
    std::size_t size() const { return count_; }
    // index < min(size(), kKeptColumns).
    std::string_view operator[](std::size_t index) const { return columns_[index]; }
    // Whether the column was in double quotes: only such a column can hold
    // blanks and control bytes at its ends.
    bool Quoted(std::size_t index) const { return (quoted_ >> index) & 1u; }

private:
    std::string_view Unquote(std::string_view quoted, std::size_t lineSize);

    std::array<std::string_view, kKeptColumns> columns_{};
    std::size_t count_ = 0;
    std::uint64_t quoted_ = 0;  // bit i: column i was quoted
    // The texts of this line's columns with doubled quotes, back to back.
    // Reserved for the whole line before the first goes in, so it never
    // moves while columns point into it.
    std::string unquoted_;
};

}  // namespace kestrane

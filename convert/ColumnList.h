#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

// The columns of one comma-separated line. The list is reused from line to
// line so that a run does not allocate per column.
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
// Memory stays bounded whatever the line: columns past kKeptColumns (far
// more than any layout reads) are counted but not kept, and a column that
// once held a long text gives its memory back when it is reused.
class ColumnList {
public:
    static constexpr std::size_t kKeptColumns = 64;

    void Split(std::string_view line);

    // Every column of the line, kept or not.
    std::size_t size() const { return count_; }
    // index < min(size(), kKeptColumns).
    const std::string& operator[](std::size_t index) const { return columns_[index]; }

private:
    std::string& AddColumn();

    std::vector<std::string> columns_;
    std::string uncounted_;  // the text of a column that is not kept
    std::size_t count_ = 0;
};

}  // namespace kestrane

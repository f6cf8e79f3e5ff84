#include "ColumnList.h"

#include "Trim.h"

namespace kestrane {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 32; }

std::size_t SkipBlanks(std::string_view text, std::size_t position) {
    return text.size() - TrimStart(text.substr(position), IsBlank).size();
}

// Reads a quoted column whose opening quote is at position; returns the
// position after the closing quote.
std::size_t ReadQuoted(std::string_view text, std::size_t position, std::string& value) {
    ++position;
    while (position < text.size()) {
        const std::size_t quote = text.find(kQuote, position);
        if (quote == std::string_view::npos) break;
        value.append(text.substr(position, quote - position));
        if (quote + 1 < text.size() && text[quote + 1] == kQuote) {
            value.push_back(kQuote);
            position = quote + 2;
            continue;
        }
        return quote + 1;
    }
    if (position < text.size()) value.append(text.substr(position));
    return text.size();
}

std::size_t ReadUnquoted(std::string_view text, std::size_t position, std::string& value) {
    std::size_t end = position;
    while (end < text.size() && text[end] != kComma && !IsBlank(text[end])) ++end;
    value.append(text.substr(position, end - position));
    return end;
}

}  // namespace

std::string& ColumnList::AddColumn() {
    // A long text's buffer is not kept for the next line: over many lines
    // each column could otherwise keep the longest text it ever held.
    constexpr std::size_t kKeptCapacity = 64 * 1024;
    std::string* column = &uncounted_;
    if (count_ < kKeptColumns) {
        if (count_ == columns_.size()) columns_.emplace_back();
        column = &columns_[count_];
    }
    ++count_;
    column->clear();
    if (column->capacity() > kKeptCapacity) column->shrink_to_fit();
    return *column;
}

void ColumnList::Split(std::string_view line) {
    count_ = 0;
    const std::string_view text = line.substr(0, line.find('\0'));
    std::size_t position = SkipBlanks(text, 0);
    while (position < text.size()) {
        std::string& value = AddColumn();
        position = text[position] == kQuote ? ReadQuoted(text, position, value)
                                            : ReadUnquoted(text, position, value);
        position = SkipBlanks(text, position);
        if (position < text.size() && text[position] == kComma) {
            if (position == text.size() - 1) AddColumn();
            position = SkipBlanks(text, position + 1);
        }
    }
}

}  // namespace kestrane

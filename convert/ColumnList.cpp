#include "ColumnList.h"

#include <algorithm>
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

const char* SkipBlanks(const char* position, const char* end) {
    while (position != end && KindOf(*position) == ByteKind::Blank) ++position;
    return position;
}

// A double quote is text inside an unquoted column.
const char* UnquotedEnd(const char* position, const char* end) {
    while (position != end && KindOf(*position) == ByteKind::Text) ++position;
    return position;
}

// The next double quote from position on, or text.size().
std::size_t NextQuote(std::string_view text, std::size_t position) {
    return std::min(text.find(kQuote, position), text.size());
}

// The closing quote of the quoted column whose text starts at position: the
// next quote that is not doubled, or text.size() when the column runs to
// the end. doubled tells whether a doubled quote came first.
std::size_t ClosingQuote(std::string_view text, std::size_t position, bool& doubled) {
    doubled = false;
    for (;;) {
        const std::size_t quote = NextQuote(text, position);
        if (quote + 1 >= text.size() || text[quote + 1] != kQuote) return quote;
        doubled = true;
        position = quote + 2;
    }
}

}  // namespace

void ColumnList::AddColumn(std::string_view value) {
    if (count_ < kKeptColumns) columns_[count_] = value;
    ++count_;
}

// The text of a quoted column with doubled quotes, each pair made one quote.
std::string_view ColumnList::Unquote(std::string_view text, std::size_t position) {
    // Every such text of the line is shorter than the line: with this room
    // the string never moves while columns point into it.
    if (unquoted_.empty()) unquoted_.reserve(text.size());
    const std::size_t start = unquoted_.size();
    while (position < text.size()) {
        const std::size_t quote = NextQuote(text, position);
        unquoted_.append(text.substr(position, quote - position));
        if (quote + 1 >= text.size() || text[quote + 1] != kQuote) break;
        unquoted_.push_back(kQuote);
        position = quote + 2;
    }
    return std::string_view(unquoted_).substr(start);
}

// Adds the quoted column whose opening quote is at opening; returns where
// reading goes on, after its closing quote.
const char* ColumnList::ReadQuoted(std::string_view text, const char* opening) {
    const std::size_t first = static_cast<std::size_t>(opening - text.data()) + 1;
    bool doubled = false;
    const std::size_t quote = ClosingQuote(text, first, doubled);
    if (!doubled) {
        AddColumn(text.substr(first, quote - first));
    } else if (count_ < kKeptColumns) {
        AddColumn(Unquote(text, first));
    } else {
        AddColumn({});  // counted only
    }
    return text.data() + std::min(quote + 1, text.size());
}

void ColumnList::Split(std::string_view line) {
    count_ = 0;
    if (unquoted_.capacity() > kKeptCapacity) std::string().swap(unquoted_);
    unquoted_.clear();
    const std::string_view text = line.substr(0, line.find('\0'));
    const char* const end = text.data() + text.size();
    const char* position = SkipBlanks(text.data(), end);
    while (position != end) {
        if (*position == kQuote) {
            position = ReadQuoted(text, position);
        } else {
            const char* const start = position;
            position = UnquotedEnd(position, end);
            AddColumn(std::string_view(start, static_cast<std::size_t>(position - start)));
        }
        position = SkipBlanks(position, end);
        if (position == end || *position != kComma) continue;
        if (++position == end) AddColumn({});
        position = SkipBlanks(position, end);
    }
}

}  // namespace kestrane

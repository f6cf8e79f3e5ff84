#include "TableStream.h"

#include <cstdint>

#include "DatabaseError.h"

namespace kestrane::lookup {
namespace {

constexpr std::string_view kTablesTag = "KTB1";
constexpr std::string_view kFailureTag = "KER1";
constexpr std::size_t kCountOffset = 4;

void AppendU32(std::string& out, std::uint32_t value) {
    out.append(4, '\0');
    PatchCount(out, out.size() - 4, value);
}

void AppendText(std::string& out, std::string_view text) {
    AppendU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Reads the answer front to back; any read past its end is malformed.
class AnswerReader {
public:
    explicit AnswerReader(std::string_view bytes) : bytes_(bytes) {}

    std::string_view Take(std::size_t count) {
        if (count > bytes_.size()) Malformed();
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return taken;
    }

    std::uint32_t U32() {
        const std::string_view raw = Take(4);
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(raw[i]);
        return value;
    }

    std::string Text() { return std::string(Take(U32())); }

    // A count of items that each take at least minimumBytes must fit in what
    // is left; checked before anything is reserved for them.
    std::uint32_t Count(std::size_t minimumBytes) {
        const std::uint32_t count = U32();
        if (minimumBytes > 0 && count > bytes_.size() / minimumBytes) Malformed();
        return count;
    }

    bool AtEnd() const { return bytes_.empty(); }

    [[noreturn]] static void Malformed() {
        throw DatabaseError("the answer of the table reader is malformed");
    }

private:
    std::string_view bytes_;
};

// A marker byte, 0 for NULL and 1 for a text; any other is malformed.
Cell ReadCell(AnswerReader& reader) {
    const char marker = reader.Take(1)[0];
    if (marker == 0) return std::nullopt;
    if (marker != 1) AnswerReader::Malformed();
    return reader.Take(reader.U32());
}

// The fewest bytes that a text takes: its length, for an empty one. A name
// is a text like any other, and a damaged file's column may have an empty
// one: counting it as such keeps one rule for every text of the answer,
// where a refusal of empty names in the reader would add a second rule that
// both sides must keep, for names that the lookup passes over anyway.
constexpr std::size_t kShortestText = 4;
// A table's name, column count, one column's name and its row count.
constexpr std::size_t kShortestTable = kShortestText + 4 + kShortestText + 4;

TableData ReadTable(AnswerReader& reader) {
    TableData table{reader.Text(), {}, {}};
    const std::uint32_t columnCount = reader.Count(kShortestText);
    if (columnCount == 0) AnswerReader::Malformed();
    table.columns.reserve(columnCount);
    for (std::uint32_t i = 0; i < columnCount; ++i) table.columns.push_back(reader.Text());
    // Every cell takes at least one byte, so rows * columns cannot exceed
    // the bytes left; this also keeps the product far from overflow.
    const std::uint32_t rowCount = reader.Count(columnCount);
    const std::size_t cellCount = std::size_t{rowCount} * columnCount;
    table.cells.reserve(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) table.cells.push_back(ReadCell(reader));
    return table;
}

}  // namespace

std::string BeginTables() {
    std::string answer(kTablesTag);
    AppendU32(answer, 0);
    return answer;
}

std::size_t AppendTableHead(std::string& answer, std::string_view name, const std::vector<std::string>& columns) {
    AppendText(answer, name);
    AppendU32(answer, static_cast<std::uint32_t>(columns.size()));
    for (const std::string& column : columns) AppendText(answer, column);
    const std::size_t rowCountAt = answer.size();
    AppendU32(answer, 0);
    return rowCountAt;
}

void AppendCell(std::string& answer, std::optional<std::string_view> cell) {
    answer += static_cast<char>(cell ? 1 : 0);
    if (cell) AppendText(answer, *cell);
}

void PatchCount(std::string& answer, std::size_t where, std::size_t count) {
    for (int i = 0; i < 4; ++i) answer[where + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
}

void PatchTableCount(std::string& answer, std::size_t tableCount) { PatchCount(answer, kCountOffset, tableCount); }

std::string EncodeReadFailure(std::string_view reason) {
    std::string answer(kFailureTag);
    AppendText(answer, reason);
    return answer;
}

std::vector<TableData> DecodeTableAnswer(std::string_view answer) {
    AnswerReader reader(answer);
    const std::string_view tag = reader.Take(4);
    if (tag == kFailureTag) {
        const std::string failure = reader.Text();
        if (failure.empty() || !reader.AtEnd()) AnswerReader::Malformed();
        throw DatabaseError(failure);
    }
    if (tag != kTablesTag) AnswerReader::Malformed();
    const std::uint32_t tableCount = reader.Count(kShortestTable);
    std::vector<TableData> tables;
    tables.reserve(tableCount);
    for (std::uint32_t i = 0; i < tableCount; ++i) tables.push_back(ReadTable(reader));
    if (!reader.AtEnd()) AnswerReader::Malformed();
    return tables;
}

}  // namespace kestrane::lookup

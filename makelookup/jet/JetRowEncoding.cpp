#include "JetRowEncoding.h"

#include <string>
#include <string_view>
#include <variant>

namespace kestrane::jet {

namespace {

// Jet 4 text is UCS-2 little-endian; each Latin-1 byte is the code point of
// the same number. Text that has no NUL byte and is longer than two
// characters takes the "compressed unicode" form instead, which halves its
// size: the marker FF FE, then one byte per character (a 00 byte would
// switch to two-byte characters). Readers take a value of two bytes or
// fewer as plain UCS-2.
void AppendJet4Text(Bytes& out, std::string_view latin1) {
    const bool compressed = latin1.size() > 2 && latin1.find('\0') == std::string_view::npos;
    if (compressed) {
        out.push_back(0xFF);
        out.push_back(0xFE);
    }
    for (char c : latin1) {
        out.push_back(static_cast<std::uint8_t>(c));
        if (!compressed) out.push_back(0x00);
    }
}

bool IsNull(const Cell& cell) { return std::holds_alternative<std::monostate>(cell); }

void WriteFixedValue(Bytes& row, const ColumnPlacement& column, const Cell& cell) {
    if (IsNull(cell)) return;  // the bytes stay zero; the null mask says NULL
    const auto value = static_cast<std::uint32_t>(std::get<std::int32_t>(cell));
    const std::size_t at = 2 + column.fixedOffset;
    for (std::size_t i = 0; i < kLongIntegerLength; ++i) {
        row.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Bytes NullMask(const ColumnLayout& layout, const Row& row) {
    Bytes mask((layout.columns.size() + 7) / 8, 0);
    for (const ColumnPlacement& column : layout.columns) {
        if (!IsNull(row[column.number])) {
            mask[column.number / 8] |= static_cast<std::uint8_t>(1u << (column.number % 8));
        }
    }
    return mask;
}

// Appends the variable values and returns each one's start offset, plus
// the end offset as the last element.
std::vector<std::uint16_t> AppendVariableValues(Bytes& row, const ColumnLayout& layout, const Row& cells) {
    std::vector<std::uint16_t> offsets;
    for (const ColumnPlacement& column : layout.columns) {
        if (column.isFixed) continue;
        offsets.push_back(static_cast<std::uint16_t>(row.size()));
        const Cell& cell = cells[column.number];
        if (const auto* text = std::get_if<std::string>(&cell)) AppendJet4Text(row, *text);
    }
    offsets.push_back(static_cast<std::uint16_t>(row.size()));
    return offsets;
}

void AppendOffsetTable(Bytes& row, const std::vector<std::uint16_t>& offsetsAndEnd) {
    const std::size_t variableCount = offsetsAndEnd.size() - 1;
    AppendUint16(row, offsetsAndEnd.back());
    for (std::size_t i = variableCount; i > 0; --i) AppendUint16(row, offsetsAndEnd[i - 1]);
    AppendUint16(row, static_cast<std::uint16_t>(variableCount));
}

}  // namespace

Bytes EncodeRow(const ColumnLayout& layout, const Row& row) {
    Bytes out(2 + layout.fixedLength, 0);
    out[0] = static_cast<std::uint8_t>(layout.columns.size() & 0xFF);
    out[1] = static_cast<std::uint8_t>(layout.columns.size() >> 8);
    for (const ColumnPlacement& column : layout.columns) {
        if (column.isFixed) WriteFixedValue(out, column, row[column.number]);
    }
    if (layout.variableCount > 0) AppendOffsetTable(out, AppendVariableValues(out, layout, row));
    const Bytes mask = NullMask(layout, row);
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

}  // namespace kestrane::jet

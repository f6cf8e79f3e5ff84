#pragma once

// Little-endian byte helpers and the page type shared by the Jet 4 writer.
// Every multi-byte number in a Jet file is little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrane::jet {

inline constexpr std::size_t kPageSize = 4096;

using Page = std::array<std::uint8_t, kPageSize>;
using Bytes = std::vector<std::uint8_t>;

inline void PutUint16(Page& page, std::size_t offset, std::uint16_t value) {
    page.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    page.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

inline void PutUint32(Page& page, std::size_t offset, std::uint32_t value) {
    PutUint16(page, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    PutUint16(page, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void AppendUint16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendUint32(Bytes& out, std::uint32_t value) {
    AppendUint16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    AppendUint16(out, static_cast<std::uint16_t>(value >> 16));
}

// A row pointer as Jet stores it: the page number in the upper three bytes,
// the row's index on that page in the lowest byte.
inline std::uint32_t PageRowPointer(std::uint32_t page, std::uint8_t row) {
    return (page << 8) | row;
}

}  // namespace kestrane::jet

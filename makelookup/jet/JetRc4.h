#pragma once

#include <cstdint>
#include <span>

namespace kestrane::jet {

// XORs data with the RC4 key stream of key. RC4 is symmetric: the same
// call masks and unmasks. Jet uses it to mask part of the header page.
void ApplyRc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace kestrane::jet

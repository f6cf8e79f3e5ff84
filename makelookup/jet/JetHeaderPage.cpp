/*
 * Builds page 0 by writing the fields in plain form and then masking one range of it in place with
 * RC4. The format name and version lie before that range and stay readable.
 */
#include "JetHeaderPage.h"

#include <array>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>

namespace kestrane::jet {

namespace {

constexpr std::string_view kFormatName = "Standard Jet DB";
constexpr std::uint32_t kJet4Version = 1;
constexpr std::size_t kMaskedStart = 0x18;
constexpr std::size_t kMaskedLength = 128;
constexpr std::array<std::uint8_t, 4> kMaskKey{0xC7, 0xDA, 0x39, 0x6B};
constexpr std::uint16_t kCodePage1252 = 1252;
constexpr std::uint16_t kGeneralSortOrder = 0x0409;

// XORs data with the RC4 key stream of key; the same call masks and
// unmasks.
void ApplyRc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data) {
    std::array<std::uint8_t, 256> state{};
    std::iota(state.begin(), state.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        // The cast keeps the sum modulo 256, so j is a valid index into state.
        j = static_cast<std::uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    for (std::uint8_t& byte : data) {
        x = static_cast<std::uint8_t>(x + 1);
        y = static_cast<std::uint8_t>(y + state[x]);
        std::swap(state[x], state[y]);
        byte ^= state[static_cast<std::uint8_t>(state[x] + state[y])];
    }
}

}  // namespace

Page RenderHeaderPage() {
    Page page{};
    page[0x01] = 0x01;
    // The name fills 15 bytes, 0x04 to 0x12; its NUL at 0x13 is already there from the zeroed
    // page.
    for (std::size_t i = 0; i < kFormatName.size(); ++i) {
        page[0x04 + i] = static_cast<std::uint8_t>(kFormatName[i]);
    }
    PutUint32(page, 0x14, kJet4Version);
    PutUint16(page, 0x3C, kCodePage1252);
    PutUint32(page, 0x3E, 0);
    PutUint16(page, 0x6E, kGeneralSortOrder);
    // Masking comes last because it covers 0x18 to 0x97, which includes the three fields just
    // written; a value put there afterwards would be garbled when unmasked.
    ApplyRc4(kMaskKey, std::span<std::uint8_t>(page.data() + kMaskedStart, kMaskedLength));
    return page;
}

}  // namespace kestrane::jet

#include "IconvDecoder.h"

#include <stdexcept>
#include <string>

namespace kestrane {
namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr std::size_t kUnitBytes = 4;

// UTF-32 in a fixed byte order, so that the units read the same on any host.
constexpr const char* kCodePoints = "UTF-32LE";

char32_t UnitAt(const std::string& bytes, std::size_t offset) {
    char32_t unit = 0;
    for (std::size_t i = kUnitBytes; i-- > 0;) unit = (unit << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return unit;
}

}  // namespace

IconvDecoder::IconvDecoder(const char* fromCode) : handle_(::iconv_open(kCodePoints, fromCode)) {
    if (handle_ == kNoHandle) {
        throw std::runtime_error(std::string("The C library cannot decode ") + fromCode + " text");
    }
}

IconvDecoder::~IconvDecoder() { ::iconv_close(handle_); }

bool IconvDecoder::DecodeInto(std::string_view bytes, std::u32string& text) {
    // Back to the initial state: a failed call may have left one behind.
    ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // No byte encoding used here gives more than one code point per byte.
    unitBytes_.resize(bytes.size() * kUnitBytes);
    char* in = const_cast<char*>(bytes.data());  // iconv's interface; it does not write there
    std::size_t inLeft = bytes.size();
    char* out = unitBytes_.data();
    std::size_t outLeft = unitBytes_.size();
    if (::iconv(handle_, &in, &inLeft, &out, &outLeft) == kFailed) return false;
    const std::size_t written = unitBytes_.size() - outLeft;
    for (std::size_t offset = 0; offset < written; offset += kUnitBytes) text.push_back(UnitAt(unitBytes_, offset));
    return true;
}

}  // namespace kestrane

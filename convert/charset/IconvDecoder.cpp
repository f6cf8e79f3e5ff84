#include "IconvDecoder.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace kestrane {
namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// UTF-32 in the host's byte order: iconv writes the code points straight
// into the text.
constexpr const char* kCodePoints = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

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
    const std::size_t start = text.size();
    text.resize(start + bytes.size());
    char* in = const_cast<char*>(bytes.data());  // iconv's interface; it does not write there
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data() + start);
    std::size_t outLeft = bytes.size() * sizeof(char32_t);
    const bool decoded = ::iconv(handle_, &in, &inLeft, &out, &outLeft) != kFailed;
    text.resize(decoded ? text.size() - outLeft / sizeof(char32_t) : start);
    return decoded;
}

}  // namespace kestrane

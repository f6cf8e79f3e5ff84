#include "SourceTextDecoder.h"

#include <algorithm>
#include <array>

namespace kestrane {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// The five bytes to which Windows-1252 gives no character; the C library
// refuses them, so they are replaced here, one U+FFFD each.
constexpr std::array<unsigned char, 5> kUndefinedWindows1252 = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefinedWindows1252(char byte) {
    return std::find(kUndefinedWindows1252.begin(), kUndefinedWindows1252.end(),
                     static_cast<unsigned char>(byte)) != kUndefinedWindows1252.end();
}

}  // namespace

bool HoldsNonAscii(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

SourceTextDecoder::SourceTextDecoder(SourceEncoding encoding)
    : encoding_(encoding), utf8_("UTF-8"), windows1252_("WINDOWS-1252") {}

const std::u32string& SourceTextDecoder::Decode(std::string_view value) {
    text_.clear();
    // ASCII reads the same in both encodings; only other bytes can tell them apart.
    if (encoding_ == SourceEncoding::Utf8WhenValid && HoldsNonAscii(value) && DecodeUtf8(value)) return text_;
    DecodeWindows1252(value);
    return text_;
}

bool SourceTextDecoder::DecodeUtf8(std::string_view value) {
    if (utf8_.DecodeInto(value, text_)) return true;
    text_.clear();
    return false;
}

void SourceTextDecoder::DecodeWindows1252(std::string_view value) {
    while (!value.empty()) {
        const auto undefined = std::find_if(value.begin(), value.end(), IsUndefinedWindows1252);
        const std::size_t runLength = static_cast<std::size_t>(undefined - value.begin());
        // Every other byte is defined; a C library that thinks otherwise
        // still leaves one character per byte.
        if (!windows1252_.DecodeInto(value.substr(0, runLength), text_)) text_.append(runLength, kReplacement);
        if (runLength == value.size()) return;
        text_.push_back(kReplacement);
        value.remove_prefix(runLength + 1);
    }
}

}  // namespace kestrane

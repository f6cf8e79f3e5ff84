#include "SourceTextDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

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

bool HoldsNonAscii(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

SourceTextDecoder::SourceTextDecoder(SourceEncoding encoding)
    : encoding_(encoding), utf8_("UTF-8"), windows1252_("WINDOWS-1252") {}

const std::u32string& SourceTextDecoder::Decode(std::string_view value) {
    text_.clear();
    // ASCII reads the same in both encodings; only other bytes can tell them apart.
    const bool mayBeUtf8 = encoding_ == SourceEncoding::Utf8WhenValid && HoldsNonAscii(value);
    // A failed UTF-8 decoding leaves text_ as it was: empty.
    if (!mayBeUtf8 || !utf8_.DecodeInto(value, text_)) DecodeWindows1252(value);
    return text_;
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

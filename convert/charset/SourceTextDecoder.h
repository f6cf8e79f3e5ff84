#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace kestrane {

// One decoder of the C library (iconv) from a named byte encoding into
// Unicode code points, held open for the life of the object.
class IconvDecoder {
public:
    // Raises std::runtime_error when the C library does not know fromCode.
    explicit IconvDecoder(const char* fromCode);
    ~IconvDecoder();
    IconvDecoder(const IconvDecoder&) = delete;
    IconvDecoder& operator=(const IconvDecoder&) = delete;

    // Appends the code points of bytes to text; false, with text as it
    // was, when bytes are not valid in the encoding or end inside a
    // character.
    bool DecodeInto(std::string_view bytes, std::u32string& text);

private:
    iconv_t handle_;
};

// How the bytes of a source's text value are read.
enum class SourceEncoding {
    // Always the Windows code page of western Europe (1252): the
    // fixed-record log, which only the logging program itself wrote.
    Windows1252,
    // UTF-8 when the value is valid UTF-8 and holds a multi-byte sequence,
    // otherwise Windows-1252: a comma-separated export may have passed
    // through an editor that saved it as UTF-8, line by line or wholly.
    Utf8WhenValid,
};

// Decodes one text value at a time into Unicode code points.
class SourceTextDecoder {
public:
    explicit SourceTextDecoder(SourceEncoding encoding);

    // The code points of value; never fails: a byte that Windows-1252
    // leaves undefined becomes U+FFFD.
    const std::u32string& Decode(std::string_view value);

private:
    void DecodeWindows1252(std::string_view value);

    SourceEncoding encoding_;
    IconvDecoder utf8_;
    IconvDecoder windows1252_;
    std::u32string text_;
};

// True when a byte of value is not ASCII.
bool HoldsNonAscii(std::string_view value);

}  // namespace kestrane

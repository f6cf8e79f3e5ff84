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

}  // namespace kestrane

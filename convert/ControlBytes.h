#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The control bytes of a text value: 0 to 31 and 127 (DEL). Bytes of 128 and
// above are characters of the value's own encoding, never control bytes.
inline bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
}

// True when no byte of text is a control byte. A loop without an early
// exit, which the compiler runs many bytes at a time: it looks at every
// value of every record.
inline bool HoldsNoControlByte(std::string_view text) {
    unsigned char found = 0;
    for (const char c : text) found |= static_cast<unsigned char>(IsControlByte(c));
    return found == 0;
}

// Appends value to out with each control byte inside it made one blank.
// ADIF readers end a line, or a whole field, at such a byte, and a tab or a
// line break typed into a name or a comment is a gap between words to its
// user: "Joe\tSmith" -> "Joe Smith", "a\r\nb" -> "a  b", "x\x7F" -> "x ",
// "J\xF6rg" stays. It runs on every field of every record, so a value without
// a control byte, nearly all of them, is appended in one piece.
void AppendWithoutControlBytes(std::string& out, std::string_view value);

// The value with each control byte made one blank, as above.
std::string WithoutControlBytes(std::string_view value);

}  // namespace kestrane

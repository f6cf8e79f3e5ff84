#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The call with each slashed O made the digit zero. Some users type the
// zero of a call as Ø or ø, the way it is printed on a QSL card; a call
// holds no such letter, and ADIF readers refuse it, so it is the digit 0
// ("KHØAA" -> "KH0AA", "3YØX" -> "3Y0X", never "3YOX"). Where the letter is
// depends on how the value's bytes are read:
// - windows1252Only, as for the .DAT log, which only ever holds Windows-1252:
//   the bytes 0xD8 and 0xF8;
// - otherwise, as for a .TXT value: a value that is valid UTF-8 and holds a
//   byte of 128 or above is UTF-8, and its sequences 0xC3 0x98 and 0xC3 0xB8 are
//   the letter; any other value is Windows-1252, as above. This is the rule
//   SourceTextDecoder reads the value's text by.
// Every other byte stays. The value must already be trimmed of bytes 0 to 32.
//
// A call of plain ASCII, as nearly every call is, comes back as call itself;
// any other is written into rewritten and a view of it comes back.
std::string_view CallWithDigitZeros(std::string_view call, bool windows1252Only, std::string& rewritten);

// The same, as a text of its own.
inline std::string CallWithDigitZeros(std::string_view call, bool windows1252Only) {
    std::string rewritten;
    return std::string(CallWithDigitZeros(call, windows1252Only, rewritten));
}

// True when the call holds only the bytes a call sign is written with: the
// ASCII letters, the digits and "/" ("DL1ABC", "f/dl1abc/p", "3Y0X"; not
// "KHØAA", "DL1ABC-1", "DL1 ABC", "DL1ABC\\P"). An empty call holds nothing
// else, so is true: whether a call may be empty is the caller's to decide.
bool HasOnlyCallSignCharacters(std::string_view call);

}  // namespace kestrane

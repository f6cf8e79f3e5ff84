#pragma once

// What a record's fields hold beyond the bytes of the source, read a second
// time from the rules alone: control bytes as blanks, odd calls, and the
// band, frequency, mode, power and CQ zone in today's ADIF forms. Nothing of
// the converter is used here (its band list included), so that a fault in
// its rules shows as a record that differs from this reading.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane::fuzz {

// A written text value: every byte 0-31 and 127 a blank.
inline std::string ModelText(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    }
    return text;
}

// A call that no reader takes: anything but ASCII letters, digits and "/".
inline bool ModelOddCall(std::string_view call) {
    for (const char c : call) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '/') return true;
    }
    return false;
}

// The BAND, FREQ, MODE, SUBMODE (only for a sideband) and TX_PWR fields, as
// tag and written value, of a record's trimmed band, frequency, mode and
// power:
// - FREQ in MHz: a trailing MHz or kHz (any case, blanks before it allowed)
//   goes, kHz dividing by 1000; a decimal comma between digits is a point;
//   digits alone are kHz when their thousandth lies in the band the record
//   names, or, when it names none, when their thousandth lies in exactly one
//   band and they themselves in none. A kHz value is written in its shortest
//   form ("7000" -> "7"), any other number as logged; no number: as logged.
// - BAND: a band that names an ADIF band, letter case ignored, directly, by
//   a metre band's digits ("20") or by a centimetre band cut after its C
//   ("70C"), is written by that band's name in upper case; any other band
//   as the one band FREQ lies in, if there is one; otherwise as logged.
// - MODE upper-cased, USB and LSB being SSB with that submode, and the old
//   spellings and three-byte cuts written in full.
// - TX_PWR in watts: a number with W or nothing after it is that number,
//   with K or KW a thousand times it; anything else as logged.
std::vector<std::pair<std::string, std::string>> ModelRadioFields(std::string_view band, std::string_view freq,
                                                                  std::string_view mode, std::string_view power);

// The CQZ value of a trimmed CQ zone: the zone when it is digits only,
// otherwise empty.
std::string ModelCqZone(std::string_view zone);

}  // namespace kestrane::fuzz

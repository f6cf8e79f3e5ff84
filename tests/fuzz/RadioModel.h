#pragma once

// What a record's fields hold beyond the bytes of the source: control bytes
// as blanks, modelled here; and the band, frequency, mode and power in
// today's ADIF forms, whose rules have table tests of their own
// (tests/convert/BandTest.cpp and the others): here the fields' presence,
// order and cleaning are checked.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Band.h"
#include "Frequency.h"
#include "ModeValue.h"
#include "PowerAndZone.h"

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

// The BAND, FREQ, MODE, SUBMODE (only with a sideband) and TX_PWR fields of
// trimmed logged values, as tag and value.
inline std::vector<std::pair<std::string, std::string>> ModelRadioFields(std::string_view band, std::string_view freq,
                                                                         std::string_view mode,
                                                                         std::string_view power) {
    const std::string megahertz = AdifFrequency(freq, band);
    const AdifModeValue adifMode = AdifMode(mode);
    std::vector<std::pair<std::string, std::string>> fields = {{"BAND", ModelText(AdifBand(band, megahertz))},
                                                               {"FREQ", ModelText(megahertz)},
                                                               {"MODE", ModelText(adifMode.mode)}};
    if (!adifMode.submode.empty()) fields.emplace_back("SUBMODE", ModelText(adifMode.submode));
    fields.emplace_back("TX_PWR", ModelText(AdifPower(power)));
    return fields;
}

}  // namespace kestrane::fuzz

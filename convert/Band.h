#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kestrane {

// One band of ADIF's band list: its name as this program writes it (upper
// case: "20M", "70CM", "SUBMM") and its frequency edges in MHz, both
// inclusive, as plain decimals written exactly as the list gives them.
struct Band {
    std::string_view name;
    std::string_view lowerMhz;
    std::string_view upperMhz;
};

// Every ADIF band, from the lowest frequency to the highest. No two ranges
// overlap.
std::span<const Band> AdifBands();

// True when the band's range, edges included, holds the frequency, a plain
// decimal number of MHz (see DecimalText.h).
bool BandHolds(const Band& band, std::string_view freqMhz);

// The ADIF band a logged band value names, letter case ignored; nothing for
// any other value. Old logs name a band three ways:
// - by its ADIF name ("20M", "20m", "70cm", "1.25M", "submm");
// - by the digits of a metre band without the M ("20", "160", "2"; "70" is
//   no band, as there is no 70M; "1.25" holds a point, so is no such form);
// - by a centimetre band cut after its C, as the .DAT log's three-byte band
//   field stores it ("70C", "23c", "13C" name 70CM, 23CM, 13CM).
// The value must already be trimmed: " 20M" names nothing.
std::optional<Band> BandNamedBy(std::string_view loggedBand);

// The one ADIF band whose range holds the frequency, a plain decimal number
// of MHz (see DecimalText.h); nothing when no band holds it or the text is
// no plain decimal ("14.025" -> 20M, "14.35" -> 20M, "14.3501" -> nothing,
// "54" -> 6M, "54.0000005" -> nothing, "1296" -> 23CM, "14,025" -> nothing).
std::optional<Band> BandOfFrequency(std::string_view freqMhz);

// The BAND value to write for a logged band, given the FREQ value the
// record will carry (already in plain MHz: see AdifFrequency). ADIF readers
// refuse a band they do not know, and one that disagrees with the frequency;
// so a band that BandNamedBy understands is written by its ADIF name
// ("20m" -> "20M", "160" -> "160M", "70C" -> "70CM"); any other band,
// empty included, is written as the band the frequency lies in when there
// is one ("WARC" with "10.120" -> "30M", "" with "14.025" -> "20M"); and
// otherwise as logged ("WARC" with "", "" with "", "1.25" with "300").
// Both values must already be trimmed of bytes 0 to 32. The value is a view
// of the band's name in AdifBands() or of loggedBand: no text is made.
std::string_view AdifBand(std::string_view loggedBand, std::string_view freqMhz);

}  // namespace kestrane

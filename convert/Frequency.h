#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The FREQ value, a plain number of MHz, of a frequency an old log holds
// in whatever form its user typed, with the band the record logs. ADIF
// readers take FREQ as MHz and check it against BAND, so:
// - a decimal comma between digits becomes a point ("14,025" -> "14.025");
// - a unit after the number goes, letter case ignored and with or without
//   blanks before it: MHz leaves the number ("14.025MHz", "14.025 mhz" ->
//   "14.025"), kHz divides it by 1000 ("14025 kHz", "14025KHZ" -> "14.025",
//   "1830.5 kHz" -> "1.8305");
// - digits without a point are kHz when a thousandth of them lies in the
//   band the record logs, as BandNamedBy reads it ("14025" with "20M" or
//   "20" -> "14.025"; "1296" with "23CM" stays "1296"). When the record
//   logs no band BandNamedBy knows, they are kHz when a thousandth of them
//   lies in a band and they themselves lie in none ("7000" -> "7"; "1296"
//   stays, 1.296 being in no band; "3500" stays, 3500 MHz being in 9CM);
// - any other number is MHz already and is written as it stands.
// A kHz value is written in its shortest exact form: "7000" -> "7",
// "144300" -> "144.3", "5" -> "0.005". A value that is no number, with or
// without a unit, is written as logged ("QRG?", "14.025.1", "MHz").
// Both values must already be trimmed of bytes 0 to 32.
//
// A value written as it stands, as nearly every frequency is ("14.025"),
// comes back as loggedFreq itself; any other is written into rewritten and
// a view of it comes back. So the usual value costs no text of its own.
std::string_view AdifFrequency(std::string_view loggedFreq, std::string_view loggedBand, std::string& rewritten);

// The same, as a text of its own.
inline std::string AdifFrequency(std::string_view loggedFreq, std::string_view loggedBand) {
    std::string rewritten;
    return std::string(AdifFrequency(loggedFreq, loggedBand, rewritten));
}

}  // namespace kestrane

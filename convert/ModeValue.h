#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The MODE and SUBMODE values to write for one logged mode.
struct AdifModeValue {
    std::string mode;
    std::string submode;  // empty: no SUBMODE field
};

// ADIF readers know a fixed list of modes, in upper case, and refuse a
// contact whose mode is not on it. Old logs spell some modes their own way,
// and the .DAT log's three-byte mode field cuts longer names short, so
// (letter case ignored):
// - USB and LSB are the SSB mode with that submode ("usb" -> SSB + USB);
// - BPSK31 -> PSK31, CW-R -> CW, RTTY45 -> RTTY;
// - the cut names are completed: RTY and RTT -> RTTY, SST -> SSTV,
//   HEL -> HELL, AMT -> AMTOR, MFS -> MFSK, MT6 -> MT63, OLI -> OLIVIA,
//   DOM -> DOMINO, THR -> THRB;
// - every other mode is written upper-cased as logged ("cw" -> CW,
//   "ft8" -> FT8), those that could mean more than one mode included
//   (JT6, DIG, DIGI), and so is an empty mode ("" -> "").
// The cut names are completed in both kinds of log: none of them is a mode
// in its own right, so a .TXT log that holds one holds the same cut.
// The submode is empty but for USB and LSB. The value must already be
// trimmed of bytes 0 to 32.
AdifModeValue AdifMode(std::string_view loggedMode);

}  // namespace kestrane

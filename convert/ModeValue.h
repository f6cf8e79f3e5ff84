#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The MODE and SUBMODE values to write for one logged mode, as views: of
// the list of spellings, of the logged mode itself or of the text that the
// caller keeps for a mode that had to be upper-cased.
struct AdifModeView {
    std::string_view mode;
    std::string_view submode;  // empty: no SUBMODE field
};

// The same as texts of their own.
struct AdifModeValue {
    std::string mode;
    std::string submode;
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
//
// A mode in upper case already, as nearly every logged mode is, is a view of
// loggedMode; one with a lower-case letter is upper-cased into upperCased.
AdifModeView AdifMode(std::string_view loggedMode, std::string& upperCased);

inline AdifModeValue AdifMode(std::string_view loggedMode) {
    std::string upperCased;
    const AdifModeView view = AdifMode(loggedMode, upperCased);
    return {std::string(view.mode), std::string(view.submode)};
}

}  // namespace kestrane

/*
 * Splits a call at its first slash to pick the country side, but at its last to spot a mobile
 * suffix, whatever the letter case.
 */
#include "PortablePart.h"

#include "AsciiLetters.h"

namespace kestrane {
namespace {

bool IsSpecialWord(std::string_view side) {
    return side == "QRP" || side == "QRPP" || side == "LGT" || side == "LH";
}

bool IsSpecialSecondSide(std::string_view side) { return side.size() == 1 || IsSpecialWord(side); }

}  // namespace

std::string ChoosePortablePart(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string first = UpperAscii(text.substr(0, slash));
    // Keeps any further slash: F/DL1ABC/P compares F with DL1ABC/P and gives F.
    const std::string second = UpperAscii(text.substr(slash + 1));
    const bool firstSpecial = IsSpecialWord(first);
    const bool secondSpecial = IsSpecialSecondSide(second);

    // An empty side is shorter and not special, so DL1ABC/ gives an empty text, as if undecided.
    if (first.size() > second.size()) return secondSpecial ? first : second;
    if (second.size() > first.size()) return firstSpecial ? second : first;
    if (firstSpecial) return second;
    // F/P ends here and gives F.
    if (secondSpecial) return first;
    return {};
}

bool IsMaritimeOrAeronauticalMobile(std::string_view text) {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) return false;
    const std::string last = UpperAscii(text.substr(slash + 1));
    return last == "MM" || last == "AM";
}

}  // namespace kestrane

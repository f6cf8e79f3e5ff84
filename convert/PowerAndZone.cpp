#include "PowerAndZone.h"

#include <algorithm>

#include "AsciiLetters.h"
#include "ByteText.h"
#include "DecimalText.h"

namespace kestrane {
namespace {

bool IsNumberByte(char c) { return IsDigit(c) || c == '.' || c == ','; }

}  // namespace

std::string_view AdifPower(std::string_view loggedPower, std::string& rewritten) {
    // As nearly every log writes it: a whole number of watts.
    if (std::ranges::all_of(loggedPower, IsDigit)) return loggedPower;
    const auto numberEnd = std::ranges::find_if_not(loggedPower, IsNumberByte);
    const std::size_t numberLength = static_cast<std::size_t>(numberEnd - loggedPower.begin());
    std::string number = WithDecimalPoint(loggedPower.substr(0, numberLength));
    if (!IsPlainDecimal(number)) return loggedPower;
    const std::string_view unit = TrimStart(loggedPower.substr(numberLength), IsControlOrBlank);
    if (unit.empty() || EqualIgnoringAsciiCase(unit, "W")) {
        rewritten = std::move(number);
    } else if (EqualIgnoringAsciiCase(unit, "KW") || EqualIgnoringAsciiCase(unit, "K")) {
        rewritten = ShiftedDecimal(number, 3);
    } else {
        return loggedPower;
    }
    return rewritten;
}

std::string_view AdifCqZone(std::string_view loggedZone) {
    const std::string_view zone = TrimControlAndBlanks(loggedZone);
    if (zone.empty() || !std::ranges::all_of(zone, IsDigit)) return {};
    return zone;
}

}  // namespace kestrane

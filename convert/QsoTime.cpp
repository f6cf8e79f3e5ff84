/*
 * Turns a log's time text into bare digits and then checks them as a time of day. Text that passes
 * the check at once is returned unchanged; other text loses its UTC mark, then its separators, or
 * gains leading zeros. Each rewritten value goes through the same check, so the rewriting steps
 * leave the ranges to it.
 */
#include "QsoTime.h"

#include <algorithm>
#include <utility>

#include "ByteText.h"

namespace kestrane {
namespace {

bool AllDigits(std::string_view text) { return std::ranges::all_of(text, IsDigit); }

// Needs two characters that are known to be digits; IsTimeOfDay checks both before it calls this.
int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

std::string_view WithoutUtcMark(std::string_view time) {
    time = TrimControlAndBlanks(time);
    if (time.empty() || (time.back() != 'Z' && time.back() != 'z')) return time;
    time.remove_suffix(1);
    return TrimControlAndBlanks(time);
}

// "H:MM", "HH:MM", "H:MM:SS" or "HH:MM:SS" with ":" or "." throughout, as
// digits with the hours padded to two; nothing when the text has no such form.
std::optional<std::string> WithoutSeparators(std::string_view time) {
    const std::size_t first = time.find_first_of(":.");
    // Text without a separator leaves here too, since npos is neither 1 nor 2.
    if (first != 1 && first != 2) return std::nullopt;
    const char separator = time[first];
    const std::string_view hours = time.substr(0, first);
    std::string_view rest = time.substr(first + 1);
    // The second separator must equal the first, so "9:05.10" is refused.
    if (rest.size() != 2 && !(rest.size() == 5 && rest[2] == separator)) return std::nullopt;
    // For "9.05" this is one "0"; "9" and "05" follow, giving "0905".
    std::string value(2 - hours.size(), '0');
    value.append(hours).append(rest.substr(0, 2));
    if (rest.size() == 5) value.append(rest.substr(3));
    if (!AllDigits(value)) return std::nullopt;
    return value;
}

bool IsTimeOfDay(std::string_view digits) {
    if (digits.size() != 4 && digits.size() != 6) return false;
    if (!AllDigits(digits) || TwoDigits(digits) > 23 || TwoDigits(digits.substr(2)) > 59) return false;
    return digits.size() == 4 || TwoDigits(digits.substr(4)) <= 59;
}

}  // namespace

std::optional<std::string> AdifTimeValue(std::string_view sourceTime) {
    // A time as ADIF writes it, as nearly every log holds it.
    if (IsTimeOfDay(sourceTime)) return std::string(sourceTime);
    const std::string_view time = WithoutUtcMark(sourceTime);
    if (time.empty()) return std::string();
    std::string value;
    if (std::optional<std::string> digits = WithoutSeparators(time)) {
        value = std::move(*digits);
    } else if (time.size() <= 3 && AllDigits(time)) {
        // "7" becomes "0007", seven minutes past midnight.
        value.assign(4 - time.size(), '0').append(time);
    } else {
        value.assign(time);
    }
    if (!IsTimeOfDay(value)) return std::nullopt;
    return value;
}

}  // namespace kestrane

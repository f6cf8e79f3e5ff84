/*
 * Chooses between two parsers by the last character of the first line that isn't blank: a colon
 * selects the text form, and anything else, empty input included, goes to the CSV parser.
 */
#include "CountryFile.h"

#include "CountryDat.h"

namespace kestrane::countryfile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view FirstNonBlankLine(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    std::string_view line = text.substr(0, text.find('\n'));
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

}  // namespace

CountryFileForm DetectCountryFileForm(std::string_view text) {
    const std::string_view line = FirstNonBlankLine(text);
    // The emptiness test has to come first, because back() on an empty view is undefined.
    return !line.empty() && line.back() == ':' ? CountryFileForm::Text : CountryFileForm::Csv;
}

std::vector<CountryEntity> ParseCountryFile(std::string_view text) {
    return DetectCountryFileForm(text) == CountryFileForm::Text ? ParseCountryDat(text) : ParseCountryCsv(text);
}

}  // namespace kestrane::countryfile

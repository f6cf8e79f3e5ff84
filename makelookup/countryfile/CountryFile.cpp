#include "CountryFile.h"

#include "CountryDat.h"
#include "CountryFileBlank.h"
#include "Trim.h"

namespace kestrane::countryfile {

namespace {

std::string_view FirstNonBlankLine(std::string_view text) {
    text = TrimStart(text, IsCountryFileBlank);
    return TrimEnd(text.substr(0, text.find('\n')), IsCountryFileBlank);
}

}  // namespace

CountryFileForm DetectCountryFileForm(std::string_view text) {
    const std::string_view line = FirstNonBlankLine(text);
    return !line.empty() && line.back() == ':' ? CountryFileForm::Text : CountryFileForm::Csv;
}

std::vector<CountryEntity> ParseCountryFile(std::string_view text) {
    return DetectCountryFileForm(text) == CountryFileForm::Text ? ParseCountryDat(text) : ParseCountryCsv(text);
}

}  // namespace kestrane::countryfile

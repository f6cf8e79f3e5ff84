#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kestrane::countryfile {

// A country file that cannot be turned into a lookup database. The message
// names the line where that is known.
class CountryFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    CountryFileError(std::size_t line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

}  // namespace kestrane::countryfile

#pragma once

#include <stdexcept>
#include <string>

namespace kestrane {

// Every error that stops a run. Its message is written for the user.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestrane

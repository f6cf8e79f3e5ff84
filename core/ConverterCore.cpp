#include "ConverterCore.h"

#include <exception>

#include "SupportAddress.h"

namespace kestrane {

ConverterCore::ConverterCore(const std::string& startDir, RunObserver& observer, WriteMode writeMode)
    : startDir_(startDir),
      connection_(startDir),
      resolver_(connection_),
      conversion_(startDir, resolver_, observer, std::string(DefaultSupportAddress()), writeMode) {}

void ConverterCore::LoadStates() {
    std::exception_ptr loadError;
    try {
        states_.Load(startDir_);
    } catch (...) {
        loadError = std::current_exception();
    }
    if (states_.StatesLoaded()) conversion_.SetStateSource(&states_);
    if (loadError) std::rethrow_exception(loadError);
}

}  // namespace kestrane

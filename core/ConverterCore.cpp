#include "ConverterCore.h"

namespace kestrane {

ConverterCore::ConverterCore(const std::string& startDir, RunObserver& observer, WriteMode writeMode)
    : startDir_(startDir),
      connection_(startDir),
      resolver_(connection_),
      conversion_(startDir, resolver_, observer, KESTRANE_SUPPORT_ADDRESS, writeMode) {}

void ConverterCore::LoadStates() {
    try {
        states_.Load(startDir_);
    } catch (...) {
        // A table that cannot be read still counts as loaded, but empty.
        if (states_.StatesLoaded()) conversion_.SetStateSource(&states_);
        throw;
    }
    if (states_.StatesLoaded()) conversion_.SetStateSource(&states_);
}

}  // namespace kestrane

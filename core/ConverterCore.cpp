#include "ConverterCore.h"

namespace kestrane {

ConverterCore::ConverterCore(const std::string& startDir, RunObserver& observer, WriteMode writeMode)
    : startDir_(startDir),
      connection_(startDir),
      resolver_(connection_),
      conversion_(startDir, resolver_, observer, KESTRANE_SUPPORT_ADDRESS, writeMode) {
    // Runs take the state step while the table counts as loaded.
    conversion_.SetStateSource(&states_);
}

}  // namespace kestrane

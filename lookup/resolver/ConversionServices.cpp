/*
 * Builds the conversion core, each part after the one it is handed, and connects the state table
 * only once it counts as loaded.
 */
#include "ConversionServices.h"

#include <exception>

#include "SupportAddress.h"

namespace kestrane {

ConversionServices::ConversionServices(const std::string& startDir, RunObserver& observer, WriteMode writeMode)
    : startDir(startDir),
      connection(startDir),
      resolver(connection),
      conversion(startDir, resolver, observer, std::string(DefaultSupportAddress()), writeMode) {}

void ConversionServices::LoadStates() {
    std::exception_ptr loadError;
    try {
        states.Load(startDir);
    } catch (...) {
        // Kept until the table, which may count as loaded even now, has reached the conversion.
        loadError = std::current_exception();
    }
    if (states.StatesLoaded()) conversion.SetStateSource(&states);
    if (loadError) std::rethrow_exception(loadError);
}

}  // namespace kestrane

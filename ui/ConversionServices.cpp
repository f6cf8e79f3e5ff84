#include "ConversionServices.h"

#include "SupportAddress.h"

namespace kestrane::ui {

ConversionServices::ConversionServices(const std::string& startDir, RunObserver& observer)
    : connection(startDir),
      resolver(connection),
      conversion(startDir, resolver, observer, std::string(DefaultSupportAddress())) {}

}  // namespace kestrane::ui

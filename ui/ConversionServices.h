#pragma once

#include <string>

#include "Conversion.h"
#include "DxccResolver.h"
#include "LookupConnection.h"
#include "StateTable.h"

namespace kestrane::ui {

// The conversion core that the window owns, all tied to the start-up
// folder: the lookup connection, the call sign resolver working on it, the
// state table and the conversion with its problem log.
struct ConversionServices {
    ConversionServices(const std::string& startDir, RunObserver& observer);
    ConversionServices(const ConversionServices&) = delete;
    ConversionServices& operator=(const ConversionServices&) = delete;

    lookup::LookupConnection connection;
    DxccResolver resolver;
    StateTable states;
    Conversion conversion;
};

}  // namespace kestrane::ui

#pragma once

#include <string>

#include "Conversion.h"
#include "DxccResolver.h"
#include "LookupConnection.h"
#include "StateTable.h"

namespace kestrane {

// The whole conversion core, tied to one start-up folder: the lookup
// connection, the call sign resolver working on it, the state table and the
// conversion with its problem log. The window and the batch command each
// own one.
struct ConversionServices {
    // writeMode: how runs hand their output and problem lines to the system.
    ConversionServices(const std::string& startDir, RunObserver& observer,
                       WriteMode writeMode = WriteMode::RecordByRecord);
    ConversionServices(const ConversionServices&) = delete;
    ConversionServices& operator=(const ConversionServices&) = delete;

    // Loads StartDir/States.txt and hands the table to the conversion when
    // it counts as loaded. A file that cannot be read counts as loaded but
    // empty (the .TXT reader then still expects the state column); its error
    // is raised after that.
    void LoadStates();

    std::string startDir;
    lookup::LookupConnection connection;
    DxccResolver resolver;
    StateTable states;
    Conversion conversion;
};

}  // namespace kestrane

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Conversion.h"
#include "DxccResolver.h"
#include "LookupConnection.h"
#include "OutputFile.h"
#include "StateTable.h"
#include "SystemFile.h"

namespace kestrane {

// The whole conversion core, tied to one start-up folder: the lookup
// connection, the call sign resolver working on it, the state table and the
// converter with its problem log. The window and the batch command each own
// one and say what they do with it; how the parts fit is said here only.
class ConverterCore {
public:
    // writeMode: how runs hand their output and problem lines to the system.
    ConverterCore(const std::string& startDir, RunObserver& observer,
                  WriteMode writeMode = WriteMode::RecordByRecord);
    ConverterCore(const ConverterCore&) = delete;
    ConverterCore& operator=(const ConverterCore&) = delete;

    // Opens StartDir/lookup.mdb; a failure is in the result, not thrown.
    lookup::LookupOpenResult OpenLookup() { return connection_.OpenLookup(); }

    // Loads StartDir/States.txt; runs take the state step once it counts as
    // loaded. A file that cannot be read counts as loaded but empty (the
    // .TXT reader then still expects the state column); its error is raised.
    void LoadStates() { states_.Load(startDir_); }

    // One conversion run (Conversion::Start).
    RunSummary Run(const RunChoices& choices, std::optional<SystemFile> surveyedLog = std::nullopt) {
        return conversion_.Start(choices, std::move(surveyedLog));
    }

    // Resolves one call as a run does for a contact at when, and names the
    // entity it found; the answer is valid until the lookup is opened again
    // or closed.
    DxccAnswer LookupCall(std::string_view call, QsoMoment when) { return resolver_.Resolve(call, when); }

    std::string ProblemFilePath() const { return conversion_.Problems().Path(); }

private:
    std::string startDir_;
    lookup::LookupConnection connection_;
    DxccResolver resolver_;
    StateTable states_;
    Conversion conversion_;
};

}  // namespace kestrane

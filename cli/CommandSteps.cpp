#include "CommandSteps.h"

#include "ConverterCore.h"

namespace kestrane::cli {

bool StandardOutputOpen(bool outputClosed, std::string_view command, std::ostream& err) {
    if (outputClosed) err << command << ": standard output is closed\n";
    return !outputClosed;
}

bool LookupOpened(ConverterCore& core, std::ostream& err, bool emptyTableSaid) {
    const lookup::LookupOpenResult opened = core.OpenLookup();
    if (opened.status == lookup::LookupStatus::OpenFailed) {
        err << "Error opening database.\n" << opened.message << '\n';
        return false;
    }
    if (emptyTableSaid && opened.status == lookup::LookupStatus::TableEmpty) {
        err << "Could not open lookup database. ADIF number will be by-passed.\n";
    }
    return true;
}

}  // namespace kestrane::cli

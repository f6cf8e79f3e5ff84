#include "OwnFiles.h"

#include <array>
#include <string_view>

#include "ConversionError.h"
#include "DataFolderFiles.h"
#include "SystemFile.h"

namespace kestrane {
namespace {

// Whether the run's output is the file at path, and how to name the output.
bool OutputIs(const RunChoices& choices, const std::string& path) {
    return choices.outputToStandardOutput ? IsStandardOutput(path) : IsSameFile(choices.outputPath, path);
}

std::string OutputName(const RunChoices& choices) {
    return choices.outputToStandardOutput ? "Standard output" : "The output file \"" + choices.outputPath + "\"";
}

std::string OtherOutput(const RunChoices& choices) {
    return choices.outputToStandardOutput ? "send standard output elsewhere" : "choose another output file";
}

void RefuseSourceAsOutput(const RunChoices& choices) {
    if (!OutputIs(choices, choices.sourcePath)) return;
    const std::string itself = choices.outputToStandardOutput ? " is the source log \"" + choices.sourcePath + "\""
                                                              : " is the source log itself";
    throw ConversionError(OutputName(choices) + itself + "; " + OtherOutput(choices));
}

}  // namespace

// Writing the output over one of the start-up folder's files would destroy
// the lookup database or the state table, and reading the problem file while
// it grows would never end.
void RefuseOwnFilesAsSourceOrOutput(const RunChoices& choices, const std::string& startDir) {
    RefuseSourceAsOutput(choices);
    constexpr std::array<std::string_view, 3> kRunFiles = {datafolder::kLookupDatabase, datafolder::kStateTable,
                                                            datafolder::kProblemLog};
    for (const std::string_view name : kRunFiles) {
        const std::string runFile = startDir + "/" + std::string(name);
        if (OutputIs(choices, runFile)) {
            const std::string which = choices.outputToStandardOutput ? " (\"" + runFile + "\")" : "";
            throw ConversionError(OutputName(choices) + " is the converter's own " + std::string(name) + which +
                                  "; " + OtherOutput(choices));
        }
        if (IsSameFile(choices.sourcePath, runFile)) {
            throw ConversionError("The source log \"" + choices.sourcePath + "\" is the converter's own " +
                                  std::string(name) + ", not a log; choose the log to convert");
        }
    }
}

}  // namespace kestrane

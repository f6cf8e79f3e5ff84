#pragma once

#include <cstdint>
#include <string>

namespace kestrane {

// How a run talks to the person who started it. The window answers with
// labels and dialogs, the batch command with terminal output.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Called once the run has made its output file (never for standard
    // output), before anything is written to it: from then on, a run that
    // stops leaves that file with the records written before it.
    virtual void OutputCreated(const std::string& /*path*/) {}
    // Called after every record written, with the run's count so far.
    virtual void RecordWritten(std::int32_t count) = 0;
    // Shows the end-of-run question; true when the user wants to review the
    // problem file.
    virtual bool AskToReviewProblems(const std::string& question) = 0;
    virtual void OpenProblemFile(const std::string& path) = 0;
};

}  // namespace kestrane

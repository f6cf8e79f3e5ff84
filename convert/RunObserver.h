#pragma once

#include <cstdint>
#include <string>

namespace kestrane {

// How a run talks to the person who started it. The window answers with
// labels and dialogs, the batch command with terminal output.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Called after every record written, with the run's count so far.
    virtual void RecordWritten(std::int32_t count) = 0;
    // Shows the end-of-run question; true when the user wants to review the
    // problem file.
    virtual bool AskToReviewProblems(const std::string& question) = 0;
    virtual void OpenProblemFile(const std::string& path) = 0;
};

}  // namespace kestrane

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DialogSeam.h"
#include "ProgressDisplay.h"
#include "RunObserver.h"

namespace kestrane::ui {

// How a run started from the window talks to the user: the progress label
// and the end-of-run review offer. It also keeps what the run under way has
// left in its output, for the message when an error stops it.
class WindowRunObserver : public RunObserver {
public:
    WindowRunObserver(ProgressDisplay& progress, DialogSeam& dialogs) : progress_(progress), dialogs_(dialogs) {}

    // Forgets what the previous run left.
    void BeginRun();
    void OutputCreated(const std::string& path) override;
    void RecordWritten(std::int32_t count) override;
    bool AskToReviewProblems(const std::string& question) override;
    void OpenProblemFile(const std::string& path) override;

    // How many records the output file of the run under way holds; nothing
    // while the run has made no output file.
    std::optional<std::int32_t> RecordsInOutput() const;

private:
    ProgressDisplay& progress_;
    DialogSeam& dialogs_;
    bool outputCreated_ = false;
    std::int32_t recordsWritten_ = 0;
};

}  // namespace kestrane::ui

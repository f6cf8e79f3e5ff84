#pragma once

#include "DialogSeam.h"
#include "ProgressDisplay.h"
#include "RunObserver.h"

namespace kestrane::ui {

// How a run started from the window talks to the user: the progress label
// and the end-of-run review offer.
class WindowRunObserver : public RunObserver {
public:
    WindowRunObserver(ProgressDisplay& progress, DialogSeam& dialogs) : progress_(progress), dialogs_(dialogs) {}

    void RecordWritten(std::int32_t count) override { progress_.RecordWritten(count); }
    bool AskToReviewProblems(const std::string& question) override;
    void OpenProblemFile(const std::string& path) override;

private:
    ProgressDisplay& progress_;
    DialogSeam& dialogs_;
};

}  // namespace kestrane::ui

#pragma once

#include <string>

#include "PendingFile.h"
#include "StopSignalHandling.h"

namespace kestrane {

// While it lives, SIGHUP, SIGINT and SIGTERM remove the temporary file of
// the PendingFile it made before they end the program, which a shell then
// reports as 128 + the signal; without it a stopped program would leave
// NAME.partial-PID-N behind. A signal that the program was started with
// ignored (nohup, a background job) stays ignored. One lives at a time: a
// handler can reach only one file.
class PartialFileRemoval {
public:
    PartialFileRemoval();
    ~PartialFileRemoval();
    PartialFileRemoval(const PartialFileRemoval&) = delete;
    PartialFileRemoval& operator=(const PartialFileRemoval&) = delete;

    // Makes the PendingFile for target and arms the handler with its
    // temporary path; no signal can fall between the two.
    PendingFile CreateArmed(const std::string& target) const;

private:
    StopSignalHandling handling_;
};

}  // namespace kestrane

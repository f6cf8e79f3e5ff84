#pragma once

namespace kestrane {

// Waits until a descriptor can give (POLLIN) or take (POLLOUT) bytes, or
// has an error or a closed other end, which the read or write that follows
// reports. Every read and write of a SystemFile that is no regular file
// goes through it, so that a run waiting on a pipe sees a stop request
// (StopRequest.h) and ends with RunInterrupted. The stop signals are held
// back until the wait itself lets them in, so one that comes just before
// it still ends it: otherwise it could come after the last look at the note
// and before a read that then waits for ever. A descriptor that does not
// block (the flag belongs to the open pipe, and the program at its other
// end can set it) is waited for instead of failing with EAGAIN.
void WaitUntilReady(int fd, short events);

}  // namespace kestrane

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kestrane::testing {

// A fault of the file system that a child program meets at a byte the test
// chooses, put into it through LD_PRELOAD (FileFaultShim.cpp): what the
// kernel never does on cue.
struct FileFault {
    // The NAME=value words that give the child the fault, for env(1).
    std::vector<std::string> environment;
};

// A read of file that would take its byte at, or any byte after it, fails
// as a whole with EIO, as a bad spot of a disk fails it.
FileFault ReadErrorAt(const std::string& file, off_t at);
// Once the first at bytes of file are read, the program raises signal on
// itself (SIGSTOP too: it stops there until the test lets it go on).
FileFault SignalAfterReading(const std::string& file, off_t at, int signal);
// The first time a read of file finds its end, replacement is renamed over
// file's path: another file stands there from then on.
FileFault ReplacedAtItsEnd(const std::string& file, const std::string& replacement);
// The regular files in folder take bytes bytes in all; the write that
// reaches the limit is cut short, and every one after it fails with
// ENOSPC, as on a disk that filled up.
FileFault DiskFullAfter(const std::string& folder, off_t bytes);

// command, run through env(1) with the fault.
std::vector<std::string> WithFileFault(const FileFault& fault, const std::vector<std::string>& command);

}  // namespace kestrane::testing

#pragma once

#include <string>

namespace kestrane::cli {

// The test's own end of a named pipe, made at path if it is not there yet;
// closed with the object. Opened close-on-exec, so that a child never holds
// the test's end: a pipe whose reader the test closes must be readerless.
class FifoEnd {
public:
    FifoEnd(const std::string& path, int flags);
    ~FifoEnd();
    FifoEnd(const FifoEnd&) = delete;
    FifoEnd& operator=(const FifoEnd&) = delete;

    int fd() const { return fd_; }
    // Bytes written into the pipe that no one has read yet.
    int Unread() const;
    void Close();

private:
    int fd_ = -1;
};

}  // namespace kestrane::cli

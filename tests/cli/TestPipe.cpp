/*
 * Owns both descriptors of one anonymous pipe, so that a test can read what a child writes and
 * count what still waits in the pipe. Failing system calls in the constructor and in the count
 * become exceptions.
 */
#include "TestPipe.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kestrane::cli {

TestPipe::TestPipe() {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    read_ = ends[0];
    write_ = ends[1];
    ::fcntl(read_, F_SETFD, FD_CLOEXEC);
}

TestPipe::~TestPipe() {
    CloseReadEnd();
    CloseWriteEnd();
}

// The process that opens the path resolves /proc/self, so a child finds its own inherited copy
// under the same number.
std::string TestPipe::WriteEndPath() const { return "/proc/self/fd/" + std::to_string(write_); }

int UnreadBytes(int fd) {
    int bytes = 0;
    if (::ioctl(fd, FIONREAD, &bytes) != 0) throw std::runtime_error("cannot count the bytes in a pipe");
    return bytes;
}

int TestPipe::Unread() const { return UnreadBytes(read_); }

void TestPipe::CloseReadEnd() {
    if (read_ >= 0) ::close(read_);
    // The destructor closes again after an explicit close; -1 keeps it from closing a number that
    // may since belong to another file.
    read_ = -1;
}

void TestPipe::CloseWriteEnd() {
    if (write_ >= 0) ::close(write_);
    write_ = -1;
}

}  // namespace kestrane::cli

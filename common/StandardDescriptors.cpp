#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kestrane {
namespace {

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// Descriptors are filled from 0 upwards, so the open lands on fd itself;
// the move is for a system that would hand out another one.
void OpenNullOn(int fd) {
    const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
    if (opened < 0 || opened == fd) return;
    ::dup2(opened, fd);
    ::close(opened);
}

}  // namespace

bool FillClosedStandardDescriptors() noexcept {
    // All three are looked at before any is filled.
    const std::array<bool, 3> closed = {IsClosed(STDIN_FILENO), IsClosed(STDOUT_FILENO), IsClosed(STDERR_FILENO)};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (closed[fd]) OpenNullOn(fd);
    }
    return closed[STDOUT_FILENO];
}

}  // namespace kestrane

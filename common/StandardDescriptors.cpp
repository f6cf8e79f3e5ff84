#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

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

ClosedStandardDescriptors FillClosedStandardDescriptors() noexcept {
    // All three are looked at before any is filled.
    const ClosedStandardDescriptors closed{IsClosed(STDIN_FILENO), IsClosed(STDOUT_FILENO), IsClosed(STDERR_FILENO)};
    if (closed.input) OpenNullOn(STDIN_FILENO);
    if (closed.output) OpenNullOn(STDOUT_FILENO);
    if (closed.error) OpenNullOn(STDERR_FILENO);
    return closed;
}

}  // namespace kestrane

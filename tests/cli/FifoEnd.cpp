/*
 * Makes or reuses a named pipe and owns the one descriptor opened on it, which Close gives up
 * early or the destructor at the latest.
 */
#include "FifoEnd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "TestPipe.h"

namespace kestrane::cli {

FifoEnd::FifoEnd(const std::string& path, int flags) {
    if (::mkfifo(path.c_str(), 0666) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot make the pipe " + path + ": " + std::strerror(errno));
    }
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open the pipe " + path + ": " + std::strerror(errno));
}

FifoEnd::~FifoEnd() { Close(); }

int FifoEnd::Unread() const { return UnreadBytes(fd_); }

// fd_ goes back to -1, so a second call, such as the destructor's, closes nothing.
void FifoEnd::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace kestrane::cli

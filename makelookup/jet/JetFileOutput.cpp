#include "JetWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

namespace kestrane::jet {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// A file created for this run alone, under a name no one else uses, in the
// folder of the database it will replace. O_EXCL with O_NOFOLLOW: a file or
// a link planted under the name is never written through; another name is
// tried instead.
UniqueDescriptor CreateUniqueFile(const std::string& target, std::string& path) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(entropy());
        UniqueDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.Get() >= 0) return fd;
        if (errno != EEXIST) Fail(target, "cannot create a temporary file beside", errno);
    }
    Fail(target, "cannot create a temporary file beside", EEXIST);
}

}  // namespace

// Renaming over a device, a pipe or a folder would replace it (as root even
// /dev/null); only a regular file, or nothing, may stand at the target. A
// database that only its owner could read must not come back readable by
// everyone, nor a shared one private: the permissions are set before any
// byte of it is written.
PendingDatabaseFile::PendingDatabaseFile(std::string target) : target_(std::move(target)) {
    struct stat info {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        throw std::runtime_error("cannot create " + target_ + ": it exists and is not a regular file");
    }
    fd_ = CreateUniqueFile(target_, path_);
    if (exists && ::fchmod(fd_.Get(), info.st_mode & 0777) != 0) {
        const int error = errno;
        ::unlink(path_.c_str());
        Fail(target_, "cannot create a temporary file beside", error);
    }
}

PendingDatabaseFile::PendingDatabaseFile(PendingDatabaseFile&& other) noexcept
    : target_(std::move(other.target_)),
      path_(std::exchange(other.path_, {})),
      fd_(std::move(other.fd_)) {}

PendingDatabaseFile::~PendingDatabaseFile() {
    fd_.Reset();
    if (!path_.empty()) ::unlink(path_.c_str());
}

void PendingDatabaseFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail(target_, "cannot write", written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PendingDatabaseFile::Replace(std::string_view bytes) {
    if (fd_.Get() < 0) throw std::logic_error("the database file " + target_ + " is written once only");
    Write(bytes);
    if (::fsync(fd_.Get()) != 0) Fail(target_, "cannot write", errno);
    if (::close(fd_.Release()) != 0) Fail(target_, "cannot write", errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot replace", errno);
    path_.clear();  // nothing left to remove
}

}  // namespace kestrane::jet

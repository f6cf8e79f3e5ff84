#include "PendingFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace kestrane {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

// A file created for this run alone, under a name no one else uses, in the
// folder of the file it will replace. O_EXCL with O_NOFOLLOW: a file or a
// link planted under the name is never written through; another name is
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
// file that only its owner could read must not come back readable by
// everyone, nor a shared one private: the permissions are set before any
// byte of it is written.
PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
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

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), path_(std::exchange(other.path_, {})), fd_(std::move(other.fd_)) {}

PendingFile::~PendingFile() {
    fd_.Reset();
    if (!path_.empty()) ::unlink(path_.c_str());
}

void PendingFile::RequireOpen() const {
    if (fd_.Get() < 0) throw std::logic_error("the file " + target_ + " is written once only");
}

void PendingFile::Write(std::string_view bytes) {
    RequireOpen();
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail(target_, "cannot write", written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A rename that comes before the bytes reach the disk can leave an empty or
// half file under the name after a crash.
void PendingFile::MakeDurable() {
    RequireOpen();
    if (::fsync(fd_.Get()) != 0) Fail(target_, "cannot write", errno);
    if (::close(fd_.Release()) != 0) Fail(target_, "cannot write", errno);
}

void PendingFile::Replace() {
    MakeDurable();
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot replace", errno);
    path_.clear();  // nothing left to remove
}

bool PendingFile::PlaceUnlessPresent() {
    MakeDurable();
    int error = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    // A file system that cannot promise it gets a plain rename: at worst one
    // whole copy replaces another that came in the same instant.
    if (error == EINVAL) error = ::rename(path_.c_str(), target_.c_str()) == 0 ? 0 : errno;
    if (error != 0 && error != EEXIST) Fail(target_, "cannot create", error);
    if (error == EEXIST) ::unlink(path_.c_str());
    path_.clear();  // placed or removed: nothing left to remove
    return error == 0;
}

}  // namespace kestrane

#include "JetFileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>

namespace kestrane::jet {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// A file created for this run alone, under a name no one else uses, in the
// folder of the database it will replace. Removed unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        // O_EXCL with O_NOFOLLOW: a file or a link planted under the name is
        // never written through; another name is tried instead.
        std::random_device entropy;
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = target + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(entropy());
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) Fail(target, "cannot create a temporary file beside", errno);
        }
        if (fd_ < 0) Fail(target, "cannot create a temporary file beside", EEXIST);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes, const std::string& target) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) Fail(target, "cannot write", written < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Makes the bytes durable and puts the file in place of target.
    void Replace(const std::string& target) {
        if (::fsync(fd_) != 0) Fail(target, "cannot write", errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(target, "cannot write", errno);
        if (::rename(path_.c_str(), target.c_str()) != 0) Fail(target, "cannot replace", errno);
        kept_ = true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// Renaming over a device, a pipe or a folder would replace it (as root even
// /dev/null); only a regular file, or nothing, may stand at the target.
void RefuseNonRegularTarget(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("cannot create " + path + ": it exists and is not a regular file");
    }
}

}  // namespace

void WritePagesToFile(const std::string& path, const std::vector<Page>& pages) {
    RefuseNonRegularTarget(path);
    TemporaryFile temporary(path);
    for (const Page& page : pages) {
        temporary.Write(std::string_view(reinterpret_cast<const char*>(page.data()), page.size()), path);
    }
    temporary.Replace(path);
}

}  // namespace kestrane::jet

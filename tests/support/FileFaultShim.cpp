// A fault of the file system, put into a program that a test runs through
// LD_PRELOAD (see FileFault.h), so that the program meets it at the very
// byte the test chose: a read that fails, a stop signal, a file put in the
// place of the one being read, a disk that fills up. The kernel does none of
// these on cue.
//
// It stands in for read(), write(), writev() and sendfile() (std::filesystem
// copies with sendfile, and with writev after a short one; its header is left out, so that these stand-ins are the
// only declarations), and asks the next library for the real ones. What it
// remembers between calls (how far the fault has come) is the one state a
// shim cannot do without; the program under test runs its files on one
// thread.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind { None, ReadError, Signal, ReplaceAtEnd, DiskFull };

// What the environment asks for; read once, at the first call.
struct Fault {
    Kind kind = Kind::None;
    std::string file;    // KESTRANE_FAULT_FILE: the file whose reads are watched
    dev_t device = 0;    // ... as it was when the program started
    ino_t inode = 0;
    off_t at = 0;        // KESTRANE_FAULT_AT: the byte of the file, or the bytes the folder takes
    int signal = 0;      // KESTRANE_FAULT_SIGNAL
    std::string path;    // KESTRANE_FAULT_PATH: the replacement, or the folder that fills up
    bool done = false;   // a signal raised or a file replaced: once only
    off_t written = 0;   // bytes the folder took so far
};

Kind KindNamed(std::string_view name) {
    if (name == "read-error") return Kind::ReadError;
    if (name == "signal") return Kind::Signal;
    if (name == "replace-at-end") return Kind::ReplaceAtEnd;
    if (name == "disk-full") return Kind::DiskFull;
    return Kind::None;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

Fault& TheFault() {
    static Fault fault = [] {
        Fault f;
        f.kind = KindNamed(Variable("KESTRANE_FAULT"));
        f.file = Variable("KESTRANE_FAULT_FILE");
        f.at = static_cast<off_t>(std::strtoll(Variable("KESTRANE_FAULT_AT").c_str(), nullptr, 10));
        f.signal = std::atoi(Variable("KESTRANE_FAULT_SIGNAL").c_str());
        f.path = Variable("KESTRANE_FAULT_PATH");
        struct stat info {};
        if (!f.file.empty() && ::stat(f.file.c_str(), &info) == 0) {
            f.device = info.st_dev;
            f.inode = info.st_ino;
        }
        return f;
    }();
    return fault;
}

template <typename Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// True when fd is the watched file, wherever its name went since.
bool IsWatched(const Fault& fault, int fd) {
    struct stat info {};
    return fault.inode != 0 && ::fstat(fd, &info) == 0 && info.st_dev == fault.device && info.st_ino == fault.inode;
}

// True when fd is a regular file in the folder that fills up.
bool IsInFullFolder(const Fault& fault, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0) return false;
    return std::string_view(target, static_cast<std::size_t>(length)).starts_with(fault.path + "/");
}

// How many of count bytes at offset a read of the watched file may take, or
// -1 with errno set when it fails. A signal is due at the fault's byte, so
// the read stops there.
ssize_t ReadAllowance(const Fault& fault, off_t offset, std::size_t count) {
    const off_t end = offset + static_cast<off_t>(count);
    if (fault.kind == Kind::ReadError && end > fault.at) {
        errno = EIO;
        return -1;
    }
    if (fault.kind == Kind::Signal && !fault.done && offset < fault.at && end > fault.at) {
        return static_cast<ssize_t>(fault.at - offset);
    }
    return static_cast<ssize_t>(count);
}

// After a read of the watched file that ended at offset and took got bytes.
void AfterRead(Fault& fault, off_t offset, ssize_t got, std::size_t asked) {
    if (fault.done || got < 0) return;
    if (fault.kind == Kind::Signal && offset >= fault.at) {
        fault.done = true;
        ::raise(fault.signal);
    }
    if (fault.kind == Kind::ReplaceAtEnd && got == 0 && asked > 0) {
        fault.done = true;
        ::rename(fault.path.c_str(), fault.file.c_str());
    }
}

// How many of count bytes the full folder still takes, or -1 with errno
// ENOSPC: first a short write, then the error, as a disk that fills up.
ssize_t WriteAllowance(const Fault& fault, std::size_t count) {
    if (fault.written >= fault.at) {
        errno = ENOSPC;
        return -1;
    }
    const off_t left = fault.at - fault.written;
    return static_cast<ssize_t>(static_cast<off_t>(count) < left ? static_cast<off_t>(count) : left);
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, std::size_t count) {
    static auto* real = Real<ssize_t(int, void*, std::size_t)>("read");
    Fault& fault = TheFault();
    if (fault.kind == Kind::None || fault.kind == Kind::DiskFull || !IsWatched(fault, fd)) {
        return real(fd, buffer, count);
    }
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    const ssize_t allowed = ReadAllowance(fault, offset, count);
    if (allowed < 0) return -1;
    const ssize_t got = real(fd, buffer, static_cast<std::size_t>(allowed));
    AfterRead(fault, offset + (got > 0 ? got : 0), got, count);
    return got;
}

ssize_t write(int fd, const void* buffer, std::size_t count) {
    static auto* real = Real<ssize_t(int, const void*, std::size_t)>("write");
    Fault& fault = TheFault();
    if (fault.kind != Kind::DiskFull || !IsInFullFolder(fault, fd)) return real(fd, buffer, count);
    const ssize_t allowed = WriteAllowance(fault, count);
    if (allowed < 0) return -1;
    const ssize_t written = real(fd, buffer, static_cast<std::size_t>(allowed));
    if (written > 0) fault.written += written;
    return written;
}

ssize_t writev(int fd, const iovec* pieces, int count) {
    static auto* real = Real<ssize_t(int, const iovec*, int)>("writev");
    Fault& fault = TheFault();
    if (fault.kind != Kind::DiskFull || !IsInFullFolder(fault, fd)) return real(fd, pieces, count);
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) total += pieces[i].iov_len;
    const ssize_t allowed = WriteAllowance(fault, total);
    if (allowed < 0) return -1;
    // The pieces that fit, the last one cut where the disk is full.
    std::vector<iovec> fitting;
    for (std::size_t left = static_cast<std::size_t>(allowed); left > 0 && fitting.size() < std::size_t(count);) {
        iovec piece = pieces[fitting.size()];
        piece.iov_len = piece.iov_len < left ? piece.iov_len : left;
        left -= piece.iov_len;
        fitting.push_back(piece);
    }
    const ssize_t written = real(fd, fitting.data(), static_cast<int>(fitting.size()));
    if (written > 0) fault.written += written;
    return written;
}

ssize_t sendfile(int out, int in, off_t* offset, std::size_t count) {
    static auto* real = Real<ssize_t(int, int, off_t*, std::size_t)>("sendfile");
    Fault& fault = TheFault();
    if (fault.kind == Kind::DiskFull && IsInFullFolder(fault, out)) {
        const ssize_t allowed = WriteAllowance(fault, count);
        if (allowed < 0) return -1;
        const ssize_t sent = real(out, in, offset, static_cast<std::size_t>(allowed));
        if (sent > 0) fault.written += sent;
        return sent;
    }
    if (fault.kind == Kind::None || fault.kind == Kind::DiskFull || !IsWatched(fault, in)) {
        return real(out, in, offset, count);
    }
    const off_t from = offset ? *offset : ::lseek(in, 0, SEEK_CUR);
    const ssize_t allowed = ReadAllowance(fault, from, count);
    if (allowed < 0) return -1;
    const ssize_t sent = real(out, in, offset, static_cast<std::size_t>(allowed));
    AfterRead(fault, from + (sent > 0 ? sent : 0), sent, count);
    return sent;
}

// One symbol on 64-bit systems, but a program may ask for either name.
ssize_t sendfile64(int out, int in, off_t* offset, std::size_t count) { return sendfile(out, in, offset, count); }

}  // extern "C"

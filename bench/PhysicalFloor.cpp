/*
 * Times the bare moving of bytes: a source is read block by block while filler is written to an
 * output in step with it. PhysicalFloorSeconds holds the loop and keeps the running totals that
 * WriteUpTo advances. Descriptor closes both files however the loop ends, and failed system calls
 * surface as std::runtime_error.
 */
#include "PhysicalFloor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace kestrane::bench {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// Owns one open file. Copying is deleted because two owners would close the same descriptor twice.
class Descriptor {
public:
    Descriptor(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + path);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd_); }

    int get() const { return fd_; }

private:
    int fd_;
};

// May return less than a block; 0 means the end of the file and stops the caller's loop.
std::size_t ReadBlock(const Descriptor& in, std::vector<char>& block) {
    const ssize_t got = ::read(in.get(), block.data(), block.size());
    if (got < 0) throw std::runtime_error("read failed");
    return static_cast<std::size_t>(got);
}

// Here bytes must not exceed the block's size. A partial write counts as a failure and is not
// continued.
void WriteBytes(const Descriptor& out, const std::vector<char>& block, std::size_t bytes) {
    if (::write(out.get(), block.data(), bytes) != static_cast<ssize_t>(bytes)) {
        throw std::runtime_error("short write");
    }
}

// Writes whole blocks until written reaches due.
void WriteUpTo(const Descriptor& out, const std::vector<char>& block, std::int64_t due, std::int64_t& written) {
    while (due - written >= static_cast<std::int64_t>(kBlockBytes)) {
        WriteBytes(out, block, kBlockBytes);
        written += kBlockBytes;
    }
}

}  // namespace

std::int64_t FileBytes(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
    return status.st_size;
}

double PhysicalFloorSeconds(const std::string& source, std::int64_t outputBytes, const std::string& output) {
    const auto start = std::chrono::steady_clock::now();
    // A size of 0 counts as 1, which keeps the division below from dividing by zero.
    const std::int64_t sourceBytes = std::max<std::int64_t>(FileBytes(source), 1);
    const Descriptor in(source, O_RDONLY);
    const Descriptor out(output, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char> inBlock(kBlockBytes);
    const std::vector<char> outBlock(kBlockBytes, '<');
    std::int64_t read = 0;
    std::int64_t written = 0;
    // The output grows with the share of the source read so far, as it
    // does in a conversion, so the page cache sees the same mix.
    while (const std::size_t got = ReadBlock(in, inBlock)) {
        read += static_cast<std::int64_t>(got);
        // With a source of 200,000 bytes and an output of 400,000, the first 65,536 bytes read
        // make 131,072 due, so two blocks are written. The min keeps a source that grows meanwhile
        // from pushing the output past outputBytes.
        WriteUpTo(out, outBlock, outputBytes * std::min(read, sourceBytes) / sourceBytes, written);
    }
    WriteUpTo(out, outBlock, outputBytes, written);
    // Less than one block is left by now, so a single write from outBlock can hold it.
    WriteBytes(out, outBlock, static_cast<std::size_t>(outputBytes - written));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace kestrane::bench

/*
 * Cuts a file into consecutive pieces out of one block that is refilled only when used up. Next
 * serves a piece straight from the block if it can, and otherwise has Read gather it across
 * refills.
 */
#include "BufferedSource.h"

#include <algorithm>
#include <cstring>

namespace kestrane {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

BufferedSource::BufferedSource(SystemFile& source) : source_(source), block_(kBlockSize) {}

std::string_view BufferedSource::Next(std::size_t size) {
    if (length_ - position_ >= size) {
        position_ += size;
        return {block_.data() + position_ - size, size};
    }
    // With 100 bytes left and size 150, Read copies 100, refills and copies 50; if the file ends
    // first, the last 50 stay NUL.
    straddling_.assign(size, '\0');
    if (Read(straddling_.data(), size) == 0) return {};
    return straddling_;
}

std::size_t BufferedSource::Read(char* destination, std::size_t size) {
    std::size_t copied = 0;
    while (copied < size) {
        if (position_ == length_) {
            position_ = 0;
            length_ = source_.Read(block_.data(), block_.size());
            if (length_ == 0) break;
        }
        const std::size_t chunk = std::min(size - copied, length_ - position_);
        std::memcpy(destination + copied, block_.data() + position_, chunk);
        copied += chunk;
        position_ += chunk;
    }
    return copied;
}

}  // namespace kestrane

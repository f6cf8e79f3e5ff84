#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kestrane {

// Everything that source.Read(buffer, size) hands out until it hands out
// nothing; nothing at all once that is more than cap bytes. The bytes are
// counted as they come, not taken from the file's size: a file may grow
// while it is read, and a pipe or a device has no size. Read's failures are
// its own to report.
template <typename Source>
std::optional<std::string> ReadToEnd(Source& source, std::size_t cap) {
    constexpr std::size_t kBlock = 64 * 1024;
    std::string bytes;
    while (true) {
        const std::size_t done = bytes.size();
        bytes.resize(done + kBlock);
        const std::size_t got = source.Read(bytes.data() + done, kBlock);
        bytes.resize(done + got);
        if (bytes.size() > cap) return std::nullopt;
        if (got == 0) return bytes;
    }
}

}  // namespace kestrane

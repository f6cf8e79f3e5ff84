#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SystemFile.h"

namespace kestrane {

// Serves small reads from a source file out of large blocks, so that a run
// makes one system call per block instead of one per record.
class BufferedSource {
public:
    explicit BufferedSource(SystemFile& source);

    // The next size bytes of the source, padded with NUL bytes when the
    // source ends inside them; empty when it ended before them. A view of
    // the block when they lie in it, as nearly all do, else of a copy; valid
    // until the next call.
    std::string_view Next(std::size_t size);

private:
    // Copies up to size bytes; fewer only at the end of the file.
    std::size_t Read(char* destination, std::size_t size);

    SystemFile& source_;
    std::vector<char> block_;
    std::string straddling_;  // bytes that crossed the end of a block
    std::size_t position_ = 0;
    std::size_t length_ = 0;
};

}  // namespace kestrane

#pragma once

#include <cstddef>
#include <vector>

#include "SystemFile.h"

namespace kestrane {

// Serves small reads from a source file out of large blocks, so that a run
// makes one system call per block instead of one per record.
class BufferedSource {
public:
    explicit BufferedSource(SystemFile& source);

    // Copies up to size bytes; fewer only at the end of the file.
    std::size_t Read(char* destination, std::size_t size);

private:
    SystemFile& source_;
    std::vector<char> block_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
};

}  // namespace kestrane

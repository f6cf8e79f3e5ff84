#pragma once

#include <cstddef>
#include <string_view>

#include "ByteBuffer.h"

namespace kestrane {

// Where a record sink puts what it converts: the run's own files
// (RunOutput), or a batch that is handed to them later (RecordBatch).
// A record is built in place: StartRecord drops the bytes of a record that
// was started and not ended and gives the buffer to append the next one
// to; EndRecord makes what was appended since one whole record.
class RecordTarget {
public:
    virtual ~RecordTarget() = default;

    virtual ByteBuffer& StartRecord() = 0;
    // Where the record being built starts in the buffer StartRecord gave.
    virtual std::size_t RecordStart() const = 0;
    virtual void EndRecord() = 0;
    // One problem line, without its line end.
    virtual void LogProblem(std::string_view text) = 0;
};

}  // namespace kestrane

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ByteBuffer.h"
#include "SystemFile.h"

namespace kestrane {

// How a program hands what a run writes to the system. The window writes
// every header, record and problem line at once, so that a run stopped
// anywhere leaves every finished record in the file; the batch command
// gathers them in a large buffer, which spares a system call per record.
enum class WriteMode { RecordByRecord, Buffered };

// A file that a run writes, one whole record (or header, or line) at a time.
// A record is built in place at the end of the file's buffer: StartRecord
// gives the buffer to append to, EndRecord makes what was appended one
// whole record. Its bytes then go straight to the system, or wait until the
// buffer holds kBufferSize bytes. Bytes of a record that was never ended are
// never written. Flush hands the ended records over; Close flushes first.
// Errors are raised as SystemFile raises them, naming the file.
class OutputFile {
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // Movable, not copyable. A file that is destroyed neither closed nor
    // flushed loses what its buffer held: the owner decides whether that is
    // a clean-up after an error.
    OutputFile(SystemFile file, WriteMode mode) : file_(std::move(file)), mode_(mode) {}

    // Drops the bytes of a record that was started and not ended, and
    // returns the buffer, to append the next record to. Only appending is
    // allowed, until EndRecord.
    ByteBuffer& StartRecord();
    void EndRecord();
    // One whole record of these bytes.
    void Write(std::string_view bytes);
    void Flush();
    void Close();
    // After an error: writes the ended records if the system still takes
    // them, then closes, raising nothing.
    void FlushAndCloseQuietly() noexcept;
    // After a run was stopped: drops what the buffer holds and closes,
    // raising nothing. Nothing more is written, so a stop never waits for a
    // pipe that nobody reads.
    void DropAndClose() noexcept;
    // The same, after taking the file out of its folder
    // (SystemFile::RemoveIfStillNamed).
    void RemoveAndClose() noexcept;

    // Closes a file that a run may have opened and forgets it first, so
    // that a failed close still leaves it closed. Nothing when empty.
    static void CloseAndForget(std::optional<OutputFile>& file);
    // After an error: FlushAndCloseQuietly, then forgets the file. Nothing
    // when empty.
    static void AbandonAndForget(std::optional<OutputFile>& file) noexcept;

private:
    SystemFile file_;
    WriteMode mode_;
    ByteBuffer buffer_;
    std::size_t ended_ = 0;  // the leading bytes of buffer_ that form whole records
};

}  // namespace kestrane

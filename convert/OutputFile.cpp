#include "OutputFile.h"

#include <utility>

namespace kestrane {
namespace {

// Room for the full buffer and the record that fills it, so that the
// buffer does not grow while it is used as it is meant to be.
constexpr std::size_t kBufferRoom = 2 * OutputFile::kBufferSize;
// A record far beyond the usual leaves the buffer larger than this; its
// memory is given back once the record is written.
constexpr std::size_t kKeptCapacity = 4 * OutputFile::kBufferSize;

}  // namespace

ByteBuffer& OutputFile::StartRecord() {
    buffer_.Truncate(ended_);
    if (mode_ == WriteMode::Buffered) buffer_.Reserve(kBufferRoom);
    return buffer_;
}

void OutputFile::EndRecord() {
    ended_ = buffer_.Size();
    if (mode_ == WriteMode::RecordByRecord || ended_ >= kBufferSize) Flush();
}

void OutputFile::Write(std::string_view bytes) {
    StartRecord().Append(bytes);
    EndRecord();
}

void OutputFile::Flush() {
    const std::size_t bytes = std::exchange(ended_, 0);
    if (bytes == 0) return;
    // Taken out even when the write fails: after a failed write, which may
    // have written part of them, the bytes are not offered again.
    try {
        file_.Write(buffer_.View().substr(0, bytes));
    } catch (...) {
        buffer_.DropFront(bytes);
        throw;
    }
    buffer_.DropFront(bytes);
    if (buffer_.Empty() && buffer_.Capacity() > kKeptCapacity) buffer_.Release();
}

void OutputFile::Close() {
    Flush();
    file_.Close();
}

void OutputFile::CloseAndForget(std::optional<OutputFile>& file) {
    if (!file) return;
    OutputFile closing = std::move(*file);
    file.reset();
    closing.Close();
}

void OutputFile::AbandonAndForget(std::optional<OutputFile>& file) noexcept {
    if (file) file->FlushAndCloseQuietly();
    file.reset();
}

void OutputFile::FlushAndCloseQuietly() noexcept {
    try {
        Close();
    } catch (...) {
        // The error that stopped the run is the one to report.
    }
}

void OutputFile::DropAndClose() noexcept {
    buffer_.Truncate(0);
    ended_ = 0;
    try {
        file_.Close();
    } catch (...) {
        // What the run wrote is given up anyway.
    }
}

void OutputFile::RemoveAndClose() noexcept {
    // Removed before it is closed, so its lock keeps other programs off the
    // file until its name is gone.
    file_.RemoveIfStillNamed();
    DropAndClose();
}

}  // namespace kestrane

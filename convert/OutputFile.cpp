#include "OutputFile.h"

namespace kestrane {

void OutputFile::Write(std::string_view bytes) {
    if (mode_ == WriteMode::RecordByRecord) {
        file_.Write(bytes);
        return;
    }
    if (buffer_.size() + bytes.size() > kBufferSize) Flush();
    if (bytes.size() >= kBufferSize) {
        file_.Write(bytes);
        return;
    }
    buffer_.reserve(kBufferSize);
    buffer_.append(bytes);
}

void OutputFile::Flush() {
    if (buffer_.empty()) return;
    // Taken out first: after a failed write, which may have written part
    // of them, the bytes are not offered again.
    std::string pending;
    pending.swap(buffer_);
    file_.Write(pending);
    pending.clear();
    buffer_.swap(pending);  // keeps the allocation for the next round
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

void OutputFile::FlushAndCloseQuietly() noexcept {
    try {
        Close();
    } catch (...) {
        // The error that stopped the run is the one to report.
    }
}

void OutputFile::DropAndClose() noexcept {
    buffer_.clear();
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

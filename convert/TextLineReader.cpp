#include "TextLineReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kestrane {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The position of the first line feed, carriage return or Ctrl-Z in
// [from, to), or to. Three vectorised byte searches, each bounded by the
// last hit, scan a line far faster than testing byte by byte.
std::size_t FirstStop(const char* data, std::size_t from, std::size_t to) {
    std::size_t stop = to;
    for (char c : {kLineFeed, kCarriageReturn, kCtrlZ}) {
        const void* found = std::memchr(data + from, c, stop - from);
        if (found) stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    }
    return stop;
}

}  // namespace

TextLineReader::TextLineReader(SystemFile& source) : source_(source), buffer_(kBlockSize) {}

bool TextLineReader::Refill() {
    position_ = 0;
    length_ = source_.Read(buffer_.data(), buffer_.size());
    if (atStart_) {
        atStart_ = false;
        // Editors that save UTF-8 put a byte-order mark in front; it is no
        // part of the first contact. A block holds all of the file's first
        // bytes, since a read fills it unless the file ends.
        if (std::string_view(buffer_.data(), length_).starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
        if (position_ == length_) return Refill();
    }
    return length_ > 0;
}

void TextLineReader::Keep(std::string& line, std::size_t stop) {
    const std::size_t bytes = stop - position_;
    lineLength_ += bytes;
    if (line.size() < kMaxLineBytes) {
        line.append(buffer_.data() + position_, std::min(bytes, kMaxLineBytes - line.size()));
    }
    position_ = stop;
}

std::size_t TextLineReader::ReadLine(std::string& line) {
    line.clear();
    lineLength_ = 0;
    while (!dataEnded_) {
        if (position_ == length_ && !Refill()) break;
        const std::size_t stop = FirstStop(buffer_.data(), position_, length_);
        Keep(line, stop);
        if (position_ == length_) continue;
        const char c = buffer_[position_];
        if (c == kCtrlZ) {
            dataEnded_ = true;
            break;
        }
        ++position_;
        if (c == kLineFeed) break;
        // A CR is dropped wherever it stands; it never ends a line.
    }
    return lineLength_;
}

std::string OverlongLineProblem(const std::string& start, std::size_t length) {
    constexpr std::size_t kShownBytes = 1024;
    return "Bad input record : " + start.substr(0, kShownBytes) + " ... (" + std::to_string(length) + " bytes)";
}

bool TextLineReader::AtEnd() {
    if (dataEnded_) return true;
    if (position_ == length_ && !Refill()) return true;
    if (buffer_[position_] == kCtrlZ) dataEnded_ = true;
    return dataEnded_;
}

}  // namespace kestrane

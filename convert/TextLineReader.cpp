#include "TextLineReader.h"

namespace kestrane {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kBlockSize = 64 * 1024;

bool EndsOrInterruptsText(char c) { return c == kLineFeed || c == kCarriageReturn || c == kCtrlZ; }

}  // namespace

TextLineReader::TextLineReader(SystemFile& source) : source_(source), buffer_(kBlockSize) {}

bool TextLineReader::Refill() {
    position_ = 0;
    length_ = source_.Read(buffer_.data(), buffer_.size());
    return length_ > 0;
}

void TextLineReader::ReadLine(std::string& line) {
    line.clear();
    while (!dataEnded_) {
        if (position_ == length_ && !Refill()) return;
        std::size_t stop = position_;
        while (stop < length_ && !EndsOrInterruptsText(buffer_[stop])) ++stop;
        line.append(buffer_.data() + position_, stop - position_);
        position_ = stop;
        if (position_ == length_) continue;
        const char c = buffer_[position_];
        if (c == kCtrlZ) {
            dataEnded_ = true;
            return;
        }
        ++position_;
        if (c == kLineFeed) return;
        // A CR is dropped wherever it stands; it never ends a line.
    }
}

bool TextLineReader::AtEnd() {
    if (dataEnded_) return true;
    if (position_ == length_ && !Refill()) return true;
    if (buffer_[position_] == kCtrlZ) dataEnded_ = true;
    return dataEnded_;
}

}  // namespace kestrane

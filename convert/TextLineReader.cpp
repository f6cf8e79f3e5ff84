#include "TextLineReader.h"

#include <algorithm>
#include <cstring>

namespace kestrane {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A line that once needed more than this gives its memory back afterwards.
constexpr std::size_t kKeptCarryCapacity = 64 * 1024;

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

// True when text holds no byte above 32; it stops at the first such byte.
bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

}  // namespace

TextLineReader::TextLineReader(SystemFile& source) : source_(source), buffer_(kBlockSize) {}

bool TextLineReader::Refill() {
    position_ = 0;
    length_ = source_.Read(buffer_.data(), buffer_.size());
    if (atStart_) {
        atStart_ = false;
        SkipByteOrderMark();
        if (position_ == length_ && length_ > 0) return Refill();
    }
    return length_ > 0;
}

// Editors that save UTF-8 put a byte-order mark in front; it is no part of
// the first contact. A pipe may hand over the mark's bytes in more than one
// read, so the block is filled until it holds the whole mark or shows that
// there is none.
void TextLineReader::SkipByteOrderMark() {
    const auto start = [this] { return std::string_view(buffer_.data(), length_); };
    while (length_ > 0 && length_ < kByteOrderMark.size() && kByteOrderMark.starts_with(start())) {
        const std::size_t more = source_.Read(buffer_.data() + length_, buffer_.size() - length_);
        if (more == 0) break;
        length_ += more;
    }
    if (start().starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
}

bool TextLineReader::AtEnd() {
    while (!hasPending_) {
        if (!NextRawLine()) return true;
        hasPending_ = !pending_.blank;
    }
    return false;
}

SourceLine TextLineReader::ReadLine() {
    AtEnd();
    hasPending_ = false;
    const RawLine raw = pending_;
    if (raw.cut == std::string_view::npos) return raw.line;
    // Blanks after a Ctrl-Z: whether the data ended there shows only once
    // the reader has looked past them for another line.
    held_.assign(raw.line.text);
    if (!AtEnd()) return {held_, raw.line.length};
    held_.resize(std::min(raw.cut, held_.size()));
    return {held_, raw.cut};
}

bool TextLineReader::NextRawLine() {
    if (position_ == length_ && !Refill()) return false;
    if (!TakeLineInBlock()) GatherLine();
    return true;
}

bool TextLineReader::TakeLineInBlock() {
    const char* data = buffer_.data();
    const std::size_t stop = FirstStop(data, position_, length_);
    std::size_t next = stop + 1;
    if (stop == length_ || data[stop] == kCtrlZ) return false;
    if (data[stop] == kCarriageReturn) {
        if (next == length_ || data[next] != kLineFeed) return false;
        ++next;
    }
    // A block is far shorter than kMaxLineBytes, so the line is whole.
    const std::string_view text(data + position_, stop - position_);
    // Nearly every line starts with a byte above 32.
    pending_ = {{text, text.size()}, IsBlankText(text), std::string_view::npos};
    position_ = next;
    return true;
}

void TextLineReader::Keep(std::size_t stop) {
    const std::string_view bytes(buffer_.data() + position_, stop - position_);
    pending_.line.length += bytes.size();
    if (!IsBlankText(bytes)) {
        pending_.blank = false;
        pending_.cut = std::string_view::npos;
    }
    if (carry_.size() < kMaxLineBytes) carry_.append(bytes.substr(0, kMaxLineBytes - carry_.size()));
    position_ = stop;
}

void TextLineReader::GatherLine() {
    if (carry_.capacity() > kKeptCarryCapacity) std::string().swap(carry_);
    carry_.clear();
    pending_ = {};
    for (;;) {
        if (position_ == length_ && !Refill()) break;
        Keep(FirstStop(buffer_.data(), position_, length_));
        if (position_ == length_) continue;
        const char c = buffer_[position_++];
        if (c == kLineFeed) break;
        // The data ends at the first Ctrl-Z of the line's closing bytes 0-32:
        // a later one must not keep the blanks between them.
        if (c == kCtrlZ && pending_.cut == std::string_view::npos) pending_.cut = pending_.line.length;
        // A CR is dropped wherever it stands; it never ends a line.
    }
    pending_.line.text = carry_;
}

}  // namespace kestrane

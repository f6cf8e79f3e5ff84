#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace kestrane {

// Copies count bytes, from sizeof(Word) to 2 * sizeof(Word), as two words
// that overlap in the middle.
template <typename Word>
void CopyHeadAndTail(char* to, const char* from, std::size_t count) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}

// Copies count bytes between places that do not overlap. Runs of up to 16
// bytes, as nearly every field of a record is, take two overlapping moves
// instead of a call to memcpy, which costs more than such a copy itself.
inline void CopyBytes(char* to, const char* from, std::size_t count) {
    if (count > 16) {
        std::memcpy(to, from, count);
    } else if (count >= 8) {
        CopyHeadAndTail<std::uint64_t>(to, from, count);
    } else if (count >= 4) {
        CopyHeadAndTail<std::uint32_t>(to, from, count);
    } else if (count > 0) {
        to[0] = from[0];
        to[count / 2] = from[count / 2];
        to[count - 1] = from[count - 1];
    }
}

// Bytes that grow at their end, for building output text in place. A
// record is built from some sixty short pieces; the appends here are inline
// and a literal's copy reduces to a few moves, which std::string's appends
// are not. The bytes live at the front of a string whose length is the
// room made so far, so that only growing touches fresh memory.
class ByteBuffer {
public:
    ByteBuffer() = default;
    // Moves leave the other buffer empty.
    ByteBuffer(ByteBuffer&& other) noexcept : room_(std::move(other.room_)), size_(std::exchange(other.size_, 0)) {}
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        room_ = std::move(other.room_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // Makes count more bytes at the end and returns where they start; the
    // caller fills them. Growing at least doubles the room, so that a
    // buffer that keeps growing costs few copies.
    char* Extend(std::size_t count) {
        if (count > room_.size() - size_) Reserve(std::max({size_ + count, 2 * room_.size(), std::size_t{256}}));
        char* start = room_.data() + size_;
        size_ += count;
        return start;
    }
    void Append(std::string_view bytes) { CopyBytes(Extend(bytes.size()), bytes.data(), bytes.size()); }
    void Append(char byte) { *Extend(1) = byte; }

    std::string_view View() const { return {room_.data(), size_}; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    std::size_t Capacity() const { return room_.size(); }

    // Keeps the first size bytes; size is at most Size().
    void Truncate(std::size_t size) { size_ = size; }
    // Drops the first count bytes; the rest moves to the front.
    void DropFront(std::size_t count) {
        count = std::min(count, size_);
        std::memmove(room_.data(), room_.data() + count, size_ - count);
        size_ -= count;
    }
    // Room for capacity bytes without growing.
    void Reserve(std::size_t capacity) {
        if (capacity > room_.size()) room_.resize(capacity);
    }
    // Empties the buffer and gives its memory back.
    void Release() {
        std::string().swap(room_);
        size_ = 0;
    }

private:
    std::string room_;
    std::size_t size_ = 0;
};

}  // namespace kestrane

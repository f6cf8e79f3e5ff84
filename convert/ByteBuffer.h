#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kestrane {

// Bytes that grow at their end, for building output text in place. A
// record is built from some sixty short pieces; the appends here are inline
// and a literal's copy reduces to a few moves, which std::string's appends
// are not.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() = default;

    // Makes count more bytes at the end and returns where they start; the
    // caller fills them.
    char* Extend(std::size_t count) {
        if (count > capacity_ - size_) Grow(count);
        char* start = data_.get() + size_;
        size_ += count;
        return start;
    }
    void Append(std::string_view bytes) {
        if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
    }
    void Append(char byte) { *Extend(1) = byte; }

    std::string_view View() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    char* Data() { return data_.get(); }
    std::size_t Capacity() const { return capacity_; }

    // Keeps the first size bytes; size is at most Size().
    void Truncate(std::size_t size) { size_ = size; }
    // Drops the first count bytes; the rest moves to the front.
    void DropFront(std::size_t count);
    // Room for capacity bytes without growing.
    void Reserve(std::size_t capacity);
    // Empties the buffer and gives its memory back.
    void Release();

private:
    void Grow(std::size_t more);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kestrane

/*
 * Manages the memory behind a growing run of bytes: size_ counts the bytes in use, capacity_ those
 * allocated, and size_ never exceeds capacity_ when growing.
 */
#include "ByteBuffer.h"

#include <algorithm>
#include <utility>

namespace kestrane {

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

void ByteBuffer::DropFront(std::size_t count) {
    // The two ranges may overlap, hence memmove. Dropping 4 of 10 bytes moves 6; dropping 12 just
    // empties the buffer.
    if (count < size_) std::memmove(data_.get(), data_.get() + count, size_ - count);
    size_ -= std::min(count, size_);
}

void ByteBuffer::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity);
    // An empty buffer may have no memory yet, and memcpy must not be given a null pointer.
    if (size_ > 0) std::memcpy(larger.get(), data_.get(), size_);
    data_ = std::move(larger);
    capacity_ = capacity;
}

// At least doubles, so that a buffer that keeps growing costs few copies.
void ByteBuffer::Grow(std::size_t more) { Reserve(std::max({size_ + more, 2 * capacity_, std::size_t{256}})); }

void ByteBuffer::Release() {
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

}  // namespace kestrane

#include "HugePageArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace kestrane::lookup {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Enough for the tables of any usual lookup database in one chunk.
constexpr std::size_t kChunkBytes = std::size_t{16} << 20;

std::size_t RoundUpToHugePage(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// bytes (a multiple of kHugePage) of fresh memory starting on a huge page
// boundary; nullptr when they cannot be mapped. A mapping one huge page
// longer is cut down to them.
void* MapOnHugePages(std::size_t bytes) {
    void* const mapped = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    char* const start = static_cast<char*>(mapped);
    char* const aligned = reinterpret_cast<char*>(RoundUpToHugePage(reinterpret_cast<std::uintptr_t>(start)));
    if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    ::munmap(aligned + bytes, static_cast<std::size_t>(start + kHugePage - aligned));
    // Refused, the memory still serves, page by page.
    (void)::madvise(aligned, bytes, MADV_HUGEPAGE);
    return aligned;
}

}  // namespace

HugePageArena::~HugePageArena() {
    for (const Chunk& chunk : chunks_) {
        if (chunk.mapped) {
            ::munmap(chunk.start, chunk.bytes);
        } else {
            ::operator delete(chunk.start);
        }
    }
}

void* HugePageArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    void* start = std::align(alignment, bytes, unused_, unusedBytes_);
    if (start == nullptr) {
        AddChunk(bytes + alignment);
        start = std::align(alignment, bytes, unused_, unusedBytes_);
    }
    unused_ = static_cast<char*>(start) + bytes;
    unusedBytes_ -= bytes;
    return start;
}

// The rest of the newest chunk is left unused: the requests that do not fit
// in it are few and large.
void HugePageArena::AddChunk(std::size_t bytes) {
    const std::size_t size = std::max(kChunkBytes, RoundUpToHugePage(bytes));
    chunks_.reserve(chunks_.size() + 1);  // so that the chunk is always recorded
    void* const mapped = MapOnHugePages(size);
    chunks_.push_back({mapped ? mapped : ::operator new(size), size, mapped != nullptr});
    unused_ = chunks_.back().start;
    unusedBytes_ = size;
}

}  // namespace kestrane::lookup

#include "HugePageArena.h"

#include <sys/mman.h>

#include <cstdint>

namespace kestrane::lookup {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// kMappedBytes of fresh memory starting on a huge page boundary; nullptr
// when they cannot be mapped. A mapping one huge page longer is cut down to
// them.
void* MapOnHugePages() {
    constexpr std::size_t kBytes = HugePageArena::kMappedBytes;
    void* const mapped = ::mmap(nullptr, kBytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    char* const start = static_cast<char*>(mapped);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    char* const aligned = reinterpret_cast<char*>((address + kHugePage - 1) & ~(kHugePage - 1));
    if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    ::munmap(aligned + kBytes, static_cast<std::size_t>(start + kHugePage - aligned));
    // Refused, the memory still serves, page by page.
    (void)::madvise(aligned, kBytes, MADV_HUGEPAGE);
    return aligned;
}

}  // namespace

HugePageArena::HugePageArena() : mapping_(MapOnHugePages()), memory_(mapping_, mapping_ ? kMappedBytes : 0) {}

HugePageArena::~HugePageArena() {
    memory_.release();
    if (mapping_) ::munmap(mapping_, kMappedBytes);
}

}  // namespace kestrane::lookup

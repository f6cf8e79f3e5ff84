#pragma once

#include <cstddef>
#include <memory_resource>

namespace kestrane::lookup {

// Memory for the lookup load and the tables built from it, handed out front
// to back from one mapping that starts on a 2 MiB boundary and that the
// kernel is asked to back with transparent huge pages: fresh memory then
// costs one fault per 2 MiB instead of one per 4 KiB page, which is most of
// the time it takes to open the lookup database. Only the pages written are
// ever backed, so the mapping reserves far more address space than it uses.
// Nothing is given back before the arena goes; then all of it is. Beyond
// the mapping (a database far larger than usual), or when it cannot be
// made, the memory comes from the heap.
class HugePageArena final : public std::pmr::memory_resource {
public:
    static constexpr std::size_t kMappedBytes = std::size_t{16} << 20;

    HugePageArena();
    ~HugePageArena() override;
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override { return memory_.allocate(bytes, alignment); }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    void* mapping_;  // kMappedBytes, or nullptr when they could not be mapped
    std::pmr::monotonic_buffer_resource memory_;
};

}  // namespace kestrane::lookup

#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace kestrane::lookup {

// Memory for the lookup load and the tables built from it, handed out front
// to back from large chunks that start on a 2 MiB boundary and that the
// kernel is asked to back with transparent huge pages: fresh memory then
// costs one fault per 2 MiB instead of one per 4 KiB page, which is most of
// the time it takes to open the lookup database. Only the pages written are
// ever backed, so a chunk reserves far more address space than it uses.
// Nothing is given back before the arena goes; then all of it is.
// A chunk that cannot be mapped comes from ordinary memory instead.
class HugePageArena final : public std::pmr::memory_resource {
public:
    HugePageArena() = default;
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;
    ~HugePageArena() override;

private:
    struct Chunk {
        void* start;
        std::size_t bytes;
        bool mapped;  // else from operator new
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    void AddChunk(std::size_t bytes);

    std::vector<Chunk> chunks_;
    void* unused_ = nullptr;  // where the newest chunk's unused rest starts
    std::size_t unusedBytes_ = 0;
};

}  // namespace kestrane::lookup

#include "AllocationFault.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace kestrane::testing {
namespace {

// The replaced operator new has no object to ask: what it needs is here,
// for the one AllocationFault alive. Atomic only so that an allocation of
// another thread, should a library start one, is counted without a race.
struct FaultState {
    std::atomic<bool> armed{false};
    std::atomic<std::size_t> left{0};  // allocations to let pass before the failing one
    std::atomic<bool> failed{false};
};

FaultState& State() {
    static FaultState state;
    return state;
}

// Whether this allocation is the one to fail.
bool FailsNow() {
    FaultState& state = State();
    if (!state.armed.load()) return false;
    if (state.left.fetch_sub(1) != 0) return false;
    state.armed = false;
    state.failed = true;
    return true;
}

void* Allocate(std::size_t size) {
    if (FailsNow()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    void* memory = Allocate(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

AllocationFault::AllocationFault(std::size_t failing) {
    FaultState& state = State();
    state.left = failing;
    state.failed = false;
    state.armed = true;
}

AllocationFault::~AllocationFault() { State().armed = false; }

bool AllocationFault::Failed() const { return State().failed.load(); }

}  // namespace kestrane::testing

// The aligned forms are left to the library: they allocate and free apart
// from these, and nothing that the tests reach uses them.
void* operator new(std::size_t size) { return kestrane::testing::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return kestrane::testing::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return kestrane::testing::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return kestrane::testing::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

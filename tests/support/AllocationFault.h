#pragma once

#include <cstddef>

namespace kestrane::testing {

// While one of these lives, the allocation numbered failing (0 for the
// first) through operator new, counted from its making, fails as it would
// on a machine out of memory: std::bad_alloc, or nullptr for the nothrow
// forms. Every other allocation succeeds. Replaces the global operator new
// of the program that links it (the library kestrane_allocation_fault), so
// that only a test program of its own links it; one at a time, on one
// thread.
class AllocationFault {
public:
    explicit AllocationFault(std::size_t failing);
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    // Whether the allocation numbered failing came, and failed: a step
    // that ran without it needed fewer allocations, and every later number
    // would run it whole too.
    bool Failed() const;
};

}  // namespace kestrane::testing

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "HugePageArena.h"

namespace kestrane::lookup {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::uintptr_t Address(const void* at) { return reinterpret_cast<std::uintptr_t>(at); }

TEST(HugePageArena, HandsOutMemoryFrontToBackAlignedAsAskedFromAHugePageBoundary) {
    struct Request {
        std::size_t bytes;
        std::size_t alignment;
    };
    const Request requests[] = {{913408, 8}, {3, 1}, {24, 8}, {100, 64}, {1, 4096}, {40, 16}};
    HugePageArena arena;
    std::uintptr_t end = 0;  // of the allocation before
    for (const Request& request : requests) {
        SCOPED_TRACE(request.bytes);
        void* const at = arena.allocate(request.bytes, request.alignment);
        std::memset(at, 0x5A, request.bytes);  // writable, all of it
        if (end == 0) {
            EXPECT_EQ(Address(at) % kHugePage, 0u);
        } else {
            // right after the one before, but for the padding its alignment needs
            EXPECT_GE(Address(at), end);
            EXPECT_LT(Address(at), end + request.alignment);
        }
        EXPECT_EQ(Address(at) % request.alignment, 0u);
        end = Address(at) + request.bytes;
    }
}

TEST(HugePageArena, MemoryBeyondItsMappingComesFromTheHeap) {
    HugePageArena arena;
    char* const first = static_cast<char*>(arena.allocate(16));
    const std::size_t large = HugePageArena::kMappedBytes;  // more than the rest of the mapping
    char* const whole = static_cast<char*>(arena.allocate(large));
    whole[0] = 1;
    whole[large - 1] = 1;
    const bool inMapping = Address(whole) >= Address(first) && Address(whole) < Address(first) + large;
    EXPECT_FALSE(inMapping);
    char* const next = static_cast<char*>(arena.allocate(16));
    next[15] = 1;
    EXPECT_NE(next, first);
}

// The size of this process's address space, from /proc/self/status.
rlim_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

TEST(HugePageArena, ServesFromTheHeapWhenItsMappingCannotBeMade) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer needs address space beyond any tight limit";
#endif
    // In a child process, whose address space is limited so that the arena's
    // mapping (kMappedBytes and one huge page more, cut down afterwards) is
    // refused while a mebibyte of ordinary memory is not.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlim_t mapped = HugePageArena::kMappedBytes;
        const rlimit limit{AddressSpaceInUse() + mapped + (rlim_t{1} << 20), RLIM_INFINITY};
        if (limit.rlim_cur == mapped + (rlim_t{1} << 20) || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
        HugePageArena arena;
        char* const at = static_cast<char*>(arena.allocate(1 << 20));
        std::memset(at, 0x5A, 1 << 20);
        ::_exit(Address(at) % kHugePage != 0 ? 0 : 1);  // not on a huge page boundary: ordinary memory
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kestrane::lookup

// The table reader's allocations, through the C library's own allocator:
// this file replaces malloc and its kin for the whole reader process,
// libmdb and GLib included, so that the first allocation that fails ends
// the process with kReaderOutOfMemory. Without it, a failed allocation
// ends the reader in ways that say nothing about memory: GLib stops the
// process with SIGTRAP or SIGABRT when g_malloc fails, libmdb takes a NULL
// for a table it cannot read, and C++ code throws std::bad_alloc that the
// reader could only report as a failure of the file. Any of those told to
// the user as a damaged file would have a good file deleted. A failure is
// not passed on to the caller to cope with: the caller is libmdb, whose
// answer after a failed allocation cannot be trusted to be the file's.
//
// The replacement follows the C library's rules for one (malloc, free,
// calloc and realloc together, the aligned forms on top) and forwards every
// call to its __libc_ entry points. Not built under AddressSanitizer, whose
// own allocator stands in the same place (and which sets no address space
// limit on the reader anyway).

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "ReaderExit.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

namespace {

// Only async-signal-safe work: the allocator may be the one that failed.
[[noreturn]] void EndOutOfMemory() { ::_exit(kestrane::lookup::kReaderOutOfMemory); }

void* Checked(void* memory) {
    if (!memory) EndOutOfMemory();
    return memory;
}

bool IsAlignment(std::size_t alignment) {
    return alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment % sizeof(void*) == 0;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Checked(__libc_malloc(size)); }

void free(void* memory) { __libc_free(memory); }

void* calloc(std::size_t count, std::size_t size) {
    // A product that does not fit is no shortage of memory but a count
    // that no file could mean: refused as the C library refuses it.
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return Checked(__libc_calloc(count, size));
}

void* realloc(void* memory, std::size_t size) {
    void* moved = __libc_realloc(memory, size);
    // realloc to 0 bytes frees and may give NULL: no failure.
    return memory && size == 0 ? moved : Checked(moved);
}

void* memalign(std::size_t alignment, std::size_t size) { return Checked(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return Checked(__libc_memalign(alignment, size)); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (!IsAlignment(alignment)) return EINVAL;
    *out = Checked(__libc_memalign(alignment, size));
    return 0;
}

}  // extern "C"

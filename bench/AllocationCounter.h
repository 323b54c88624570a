// Counts heap allocations made by the benchmark process, to show that a steady frame makes none.
// Include in exactly one benchmark file per program.
//
// It counts at the bottom: the program's own malloc, calloc, realloc and aligned allocations replace
// the C library's (every shared library of the process, Bullet and the GL driver included, binds to
// them), and forward to glibc's internal entry points. operator new is counted through the malloc it
// calls, so nothing is counted twice. Counting only operator new missed Bullet, which allocates with
// malloc.
#pragma once

#include <atomic>
#include <cstddef>

namespace loom::bench {
inline std::atomic<long long> gAllocations{0};
}

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

// The replacements are defined in the program itself, so the dynamic linker binds every library to them.
void* malloc(std::size_t n) {
    loom::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    loom::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, n);
}
// A realloc that may move or grow a block counts as one allocation; a null block is a plain malloc.
void* realloc(void* p, std::size_t n) {
    loom::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    loom::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    void* p = memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

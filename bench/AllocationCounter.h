// Counts heap allocations made by the benchmark process, to show that a steady frame makes none.
// Include in exactly one benchmark file per program.
//
// gAllocations counts at the bottom: the program's own malloc, calloc, realloc and aligned allocations
// replace the C library's (every shared library of the process, Bullet and the GL driver included,
// binds to them), and forward to glibc's internal entry points. Counting only operator new missed
// Bullet, which allocates with malloc. gNewCalls counts operator new alone (C++ code: ours and the
// standard library's containers), to tell our allocations from a C library's such as the GL driver's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace loom::bench {
inline std::atomic<long long> gAllocations{0};
inline std::atomic<long long> gNewCalls{0};
}

// The replacement pairs malloc with free on purpose; the compiler cannot see that across the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    loom::bench::gNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

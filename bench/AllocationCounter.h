// Counts heap allocations made by the benchmark process, to show that a steady frame makes none.
// Include in exactly one benchmark file per program: it replaces the global operator new.
#pragma once

// The replacement pairs malloc with free on purpose; the compiler cannot see that across the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace loom::bench {
inline std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t n) {
    loom::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

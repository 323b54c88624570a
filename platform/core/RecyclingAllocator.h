// RecyclingAllocator: an allocator whose one-element blocks (a map's nodes) go on a free list when
// released and come back from it, so a small container built and dropped again and again (an analytics
// event's data, made for each event) takes heap blocks only until the list holds its peak. Blocks are
// kept for the process's life; the list is shared by every container of the same node type, behind a
// lock (an event may be dropped on another thread than the one that made it).
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>

namespace loom {

template <typename T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (Block* b = free_) {
                free_ = b->next;
                return reinterpret_cast<T*>(b);
            }
        }
        return std::allocator<T>{}.allocate(n);
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) return std::allocator<T>{}.deallocate(p, n);
        std::lock_guard<std::mutex> lock(mutex_);
        Block* b = ::new (static_cast<void*>(p)) Block{free_};
        free_ = b;
    }

    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) noexcept { return true; }

private:
    struct Block {
        Block* next;
    };
    static_assert(sizeof(T) >= sizeof(Block) && alignof(T) >= alignof(Block), "a block must hold the list's link");
    static inline std::mutex mutex_;
    static inline Block* free_ = nullptr;
};

}  // namespace loom

// BlockBins: a malloc'd block per class, reused while its bin has room.
#include "platform/core/BlockBins.h"

#include <cstdlib>

namespace loom {

// Serves requests from one stack of waiting blocks per size class, and turns to malloc when the
// stack is empty or the size is above the largest class. Allocate writes the class into a header
// just ahead of the pointer it returns, and Free steps back to that header to choose the stack.
// One mutex guards the stacks and their counts; Allocate and Free call the system outside it.
static_assert(alignof(std::max_align_t) <= 16, "the header keeps malloc's alignment");

// Rounds up to a power of two, from 16: 100 bytes gives class 3 (128 bytes), 0 gives class 0, and
// 65537 gives kUnbinned.
int BlockBins::ClassOf(std::size_t size) {
    std::size_t capacity = kSmallest;
    for (int c = 0; c < kClasses; ++c, capacity *= 2)
        if (size <= capacity) return c;
    return kUnbinned;
}

BlockBins::~BlockBins() {
    for (std::size_t c = 0; c < blocks_.size(); ++c)
        for (int i = 0; i < counts_[c]; ++i) std::free(blocks_[c][static_cast<std::size_t>(i)]);
}

void* BlockBins::Allocate(std::size_t size) {
    const int sizeClass = ClassOf(size);
    if (sizeClass != kUnbinned) {
        std::lock_guard lock(mutex_);
        int& count = counts_[static_cast<std::size_t>(sizeClass)];
        if (count > 0) return blocks_[static_cast<std::size_t>(sizeClass)][static_cast<std::size_t>(--count)] + 1;
    }
    const std::size_t bytes = sizeClass == kUnbinned ? size : kSmallest << sizeClass;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!header) return nullptr;
    taken_.fetch_add(1, std::memory_order_relaxed);
    header->sizeClass = static_cast<uint32_t>(sizeClass);
    return header + 1;
}

void BlockBins::Prefill(int perClass, std::size_t upTo) {
    std::size_t bytes = kSmallest;
    for (int c = 0; c < kClasses && bytes <= upTo; ++c, bytes *= 2) {
        for (int i = 0; i < perClass; ++i) {
            {
                // The lock must end before Free below, which takes the same non-recursive mutex.
                std::lock_guard lock(mutex_);
                if (counts_[static_cast<std::size_t>(c)] >= perClass) break;
            }
            // Taken straight from malloc because Allocate would hand back a block already waiting,
            // and the count would never grow.
            auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
            if (!header) return;
            taken_.fetch_add(1, std::memory_order_relaxed);
            header->sizeClass = static_cast<uint32_t>(c);
            Free(header + 1);
        }
    }
}

void BlockBins::Free(void* block) {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    const int sizeClass = static_cast<int>(header->sizeClass);
    if (sizeClass != kUnbinned) {
        std::lock_guard lock(mutex_);
        int& count = counts_[static_cast<std::size_t>(sizeClass)];
        if (count < kPlacesPerBin) {
            blocks_[static_cast<std::size_t>(sizeClass)][static_cast<std::size_t>(count++)] = header;
            return;
        }
    }
    std::free(header);
}

}  // namespace loom

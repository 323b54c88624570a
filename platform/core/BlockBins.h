// BlockBins: size-class bins in front of malloc, for blocks that are taken and given back over and over
// (a sequence's coroutine frame, a physics step's scratch arrays). A block given back waits in the bin of
// its size class for the next request of that class, so a steady frame that starts a sequence, or a
// step that sums a soft body's nodes, reaches malloc not at all. Blocks over 64 KiB, and blocks beyond a
// bin's few places, go straight back to the system.
//
// Each block carries its class in a 16-byte header, so only blocks taken from the same bins may be given
// back to them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace loom {

class BlockBins {
public:
    BlockBins() = default;
    // Returns the waiting blocks to the system; blocks still out must not come back afterwards.
    ~BlockBins();
    BlockBins(const BlockBins&) = delete;
    BlockBins& operator=(const BlockBins&) = delete;

    // Null when the system has no memory left, as malloc.
    void* Allocate(std::size_t size);
    void Free(void* block);
    // Puts `perClass` blocks of every class up to `upTo` bytes in their bins now, so the first requests
    // of a size that comes rarely (a big level's broadphase tidy) do not reach the system mid-play.
    void Prefill(int perClass, std::size_t upTo);
    // Blocks taken from the system since the bins were made (a bin's reuse is not counted).
    long long systemAllocations() const { return taken_.load(std::memory_order_relaxed); }

    static constexpr std::size_t kSmallest = 16;  // classes double from here
    static constexpr int kClasses = 13;            // up to 64 KiB
    static constexpr int kPlacesPerBin = 96;  // a broadphase tidy holds dozens of small arrays at once

private:
    struct alignas(16) Header {
        uint32_t sizeClass;
    };
    static constexpr int kUnbinned = kClasses;

    static int ClassOf(std::size_t size);

    std::mutex mutex_;  // blocks come and go on the main thread; the lock keeps a stray caller safe
    std::array<std::array<Header*, kPlacesPerBin>, kClasses> blocks_{};
    std::array<int, kClasses> counts_{};
    std::atomic<long long> taken_{0};
};

}  // namespace loom

// BlockBins: a block given back is handed out again for a request of its size class, and only as many
// blocks wait as a bin has places.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/BlockBins.h"

namespace loom::test {
namespace {

// A block is as aligned as malloc's own, which the 16-byte header keeps: 16 bytes here, 8 under Emscripten.
#ifdef __EMSCRIPTEN__
constexpr std::uintptr_t kMallocAlignment = 8;
#else
constexpr std::uintptr_t kMallocAlignment = 16;
#endif

TEST(BlockBins, ReusesAGivenBackBlockForAnyRequestOfItsClass) {
    BlockBins bins;
    void* first = bins.Allocate(100);  // the 128-byte class
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xAB, 100);
    bins.Free(first);
    void* again = bins.Allocate(65);
    EXPECT_EQ(again, first) << "65 bytes fall in the same class";
    void* other = bins.Allocate(100);
    EXPECT_NE(other, first) << "the one block is in use again";
    EXPECT_EQ(bins.systemAllocations(), 2);
    bins.Free(again);
    bins.Free(other);
}

TEST(BlockBins, KeepsClassesApartAndAlignsEveryBlock) {
    BlockBins bins;
    struct Case {
        std::size_t first, second;
        bool fromBin;  // the second request is served by the block the first gave back
    };
    const Case cases[] = {
        {1, 16, true},         // the smallest class
        {16, 17, false},       // a byte over a class goes to the next
        {4000, 4096, true},
        {65536, 65536, true},  // the largest class
        {65537, 65537, false}, // beyond it: straight to the system
    };
    for (const Case& c : cases) {
        void* a = bins.Allocate(c.first);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % kMallocAlignment, 0u);
        bins.Free(a);
        const long long taken = bins.systemAllocations();
        void* b = bins.Allocate(c.second);
        EXPECT_EQ(bins.systemAllocations() == taken, c.fromBin) << c.first << " then " << c.second;
        if (c.fromBin) {
            EXPECT_EQ(a, b);
        }
        bins.Free(b);
    }
}

TEST(BlockBins, ABinKeepsOnlyItsPlaces) {
    BlockBins bins;
    const int n = BlockBins::kPlacesPerBin + 4;
    std::vector<void*> blocks;
    for (int i = 0; i < n; ++i) blocks.push_back(bins.Allocate(256));
    for (void* b : blocks) bins.Free(b);
    const long long taken = bins.systemAllocations();
    for (int i = 0; i < n; ++i) blocks[static_cast<std::size_t>(i)] = bins.Allocate(256);
    EXPECT_EQ(bins.systemAllocations() - taken, n - BlockBins::kPlacesPerBin)
        << "the waiting blocks come back first, the rest from the system";
    for (void* b : blocks) bins.Free(b);
    bins.Free(nullptr);
}

// Blocks put in their bins ahead: as many requests of a prefilled class as were filled reach the system
// not at all; a class above the prefilled sizes still does.
TEST(BlockBins, PrefilledBinsServeTheirFirstRequestsWithoutTheSystem) {
    BlockBins bins;
    bins.Prefill(8, 1024);
    const long long taken = bins.systemAllocations();
    std::vector<void*> blocks;
    for (std::size_t size : {16u, 100u, 1024u})
        for (int i = 0; i < 8; ++i) blocks.push_back(bins.Allocate(size));
    EXPECT_EQ(bins.systemAllocations(), taken);
    blocks.push_back(bins.Allocate(1025));
    EXPECT_EQ(bins.systemAllocations(), taken + 1);
    bins.Prefill(8, 1024);
    EXPECT_EQ(bins.systemAllocations(), taken + 1 + 3 * 8) << "the three emptied bins filled again, the others full";
    for (void* b : blocks) bins.Free(b);
}

}  // namespace
}  // namespace loom::test

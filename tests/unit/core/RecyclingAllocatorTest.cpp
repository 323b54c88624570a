// The recycling allocator: a released one-element block is kept (the heap cannot hand it out again) and
// is the next one given; larger requests go to the heap and back as usual; a map built on it works as
// any map does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/RecyclingAllocator.h"

namespace loom {
namespace {

struct Node {
    double value[4];
};

TEST(RecyclingAllocator, AReleasedBlockIsKeptAndGivenAgain) {
    RecyclingAllocator<Node> recycling;
    Node* first = recycling.allocate(1);
    recycling.deallocate(first, 1);
    std::allocator<Node> heap;
    Node* fromTheHeap = heap.allocate(1);  // the kept block is not the heap's to give
    EXPECT_NE(fromTheHeap, first);
    EXPECT_EQ(recycling.allocate(1), first);
    Node* several = recycling.allocate(3);
    recycling.deallocate(several, 3);
    recycling.deallocate(first, 1);
    heap.deallocate(fromTheHeap, 1);
}

TEST(RecyclingAllocator, AMapOnItBehavesAsAMap) {
    using Map = std::map<std::string, int, std::less<>, RecyclingAllocator<std::pair<const std::string, int>>>;
    Map counts;
    for (int round = 0; round < 3; ++round) {
        counts = {{"diamonds", 4}, {"steps", 10}};
        counts["yarn"] += round;
        counts.erase("steps");
        EXPECT_EQ(counts, (Map{{"diamonds", 4}, {"yarn", round}}));
    }
    const Map copy = counts;
    counts.clear();
    EXPECT_EQ(copy.at("yarn"), 2);
    EXPECT_TRUE(counts.empty());
}

}  // namespace
}  // namespace loom

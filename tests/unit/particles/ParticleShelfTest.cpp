// The particle shelf: arrays given back are handed out again, the smallest one that holds the count
// first, sized to it; with none that fits, a new one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/particles/ParticleShelf.h"

namespace loom {
namespace {

TEST(ParticleShelf, HandsBackTheSmallestArrayThatHoldsTheCount) {
    ParticleShelf shelf;
    std::vector<Particle> small(10), large(100);
    const Particle* smallArray = small.data();
    const Particle* largeArray = large.data();
    shelf.Give(std::move(large));
    shelf.Give(std::move(small));
    shelf.Give({});  // an array that holds nothing is not kept
    EXPECT_EQ(shelf.waiting(), 2u);

    std::vector<Particle> a = shelf.Take(8);
    EXPECT_EQ(a.data(), smallArray);
    EXPECT_EQ(a.size(), 8u);
    std::vector<Particle> b = shelf.Take(8);  // the small one is out: the large one holds 8 too
    EXPECT_EQ(b.data(), largeArray);
    EXPECT_EQ(b.size(), 8u);
    EXPECT_EQ(shelf.waiting(), 0u);

    shelf.Give(std::move(a));
    std::vector<Particle> c = shelf.Take(50);  // nothing waiting holds 50
    EXPECT_NE(c.data(), smallArray);
    EXPECT_EQ(c.size(), 50u);
    EXPECT_EQ(shelf.waiting(), 1u);
}

}  // namespace
}  // namespace loom

// BulletHeap: Bullet's allocation functions, on bins of their own.
#include "platform/physics/internal/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/BlockBins.h"

namespace loom {

namespace {
BlockBins& Bins() {
    static BlockBins* bins = new BlockBins;  // never destroyed: Bullet may give blocks back during exit
    return *bins;
}
void* Allocate(size_t size) { return Bins().Allocate(size); }
void Free(void* block) { Bins().Free(block); }
}  // namespace

void BulletHeap::Install() {
    // Blocks wait from the start (under a megabyte in all): many small ones, which a broadphase tidy
    // takes by the dozen as it splits a big level's tree, and a few of every class up to 64 KiB.
    Bins().Prefill(80, 1024);
    Bins().Prefill(4, 64 * 1024);
    btAlignedAllocSetCustom(&Allocate, &Free);
}

long long BulletHeap::allocations() { return Bins().systemAllocations(); }

}  // namespace loom

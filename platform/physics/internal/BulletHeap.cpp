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

void BulletHeap::Install() { btAlignedAllocSetCustom(&Allocate, &Free); }

long long BulletHeap::allocations() { return Bins().systemAllocations(); }

}  // namespace loom

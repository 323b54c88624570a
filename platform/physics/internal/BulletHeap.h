// BulletHeap: where Bullet's heap blocks come from: size-class bins (BlockBins), so the scratch arrays
// Bullet takes and gives back in every step (a soft body's per-node sums while it solves, for one) are
// reused rather than asked of malloc.
//
// Internal to platform/physics.
#pragma once

namespace loom {

class BulletHeap {
public:
    // Routes Bullet's allocations to the bins; called once, before the first Bullet object is made.
    static void Install();
    // Blocks taken from the system for Bullet since the program started (a bin's reuse is not counted).
    static long long allocations();
};

}  // namespace loom

// ClothesLocator: the nearest-vertex search over the dress and the skewer pack's ride.
#include "game/dress/ClothesLocator.h"

#include <cmath>
#include <limits>

#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/render/Mesh.h"

namespace loomline {

using loom::Vector3;

// Finds a point on the dress each frame and lets a skewer pack ride it. Start fixes the probe
// offset, Update searches from it and stores closestPoint, and that one value both places this
// object and steers MoveWithRope. The vertex span is only a view into the mesh, so each search
// reads it again, and the scratch arrays must have its length before the loop runs. The hub
// subscription lasts only while the component is enabled.
void ClothesLocator::OnEnable() {
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get())
        subscriptions_ += hub->OnPlayerPassedDoorsMiniSkewer.Add(this, &ClothesLocator::OnPlayerPassedDoorsMiniSkewer);
}

void ClothesLocator::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

void ClothesLocator::Start() {
    positionToLookClosestPoint = {-maxScan, kProbeHeight, 0};
    // Must be taken before the first Update moves this object; read later, it would feed the found
    // point back into the probe.
    childPivot = transform()->localPosition();
    RefreshMesh();
    StartCoroutine(SetMesh());
}

loom::Coroutine ClothesLocator::SetMesh() {
    co_await loom::WaitForSeconds{kRefreshDelay};
    RefreshMesh();
}

std::span<const Vector3> ClothesLocator::ReadVertices() const {
    // Without a renderer or mesh the span is empty, which the callers handle as zero vertices.
    const loom::SkinnedMeshRenderer* r = ClothesmeshRenderer.get();
    if (!r || !r->sharedMesh) return {};
    return r->sharedMesh->vertices();
}

void ClothesLocator::RefreshMesh() {
    verticesCached = ReadVertices();
    diff.assign(verticesCached.size(), Vector3::zero());
    distSqr.assign(verticesCached.size(), 0.0f);
}

void ClothesLocator::Update() {
    const loom::Transform* parent = transform()->parent();
    const Vector3 anchor = parent ? parent->position() : Vector3::zero();
    // The offsets are added along world axes, so the parent's rotation plays no part: a parent at
    // (0, 1, 5) with a zero pivot and maxScan 0.75 puts the probe at about (-0.75, 1.4, 5).
    closestPoint = NearestVertexToFirstYPos(positionToLookClosestPoint + anchor + childPivot);
    transform()->setPosition(closestPoint);
}

Vector3 ClothesLocator::NearestVertexToFirstYPos(Vector3 probe) {
    const loom::SkinnedMeshRenderer* r = ClothesmeshRenderer.get();
    if (!r) return Vector3::zero();
    const loom::Transform* space = r->transform();
    // From here on, the height band and the back-half test are measured in the renderer's own
    // space.
    const Vector3 local = space->InverseTransformPoint(probe);
    verticesCached = ReadVertices();
    // A dress whose vertex count changed since the last read gets fresh scratch arrays, rather than
    // reading past their ends.
    if (diff.size() != verticesCached.size()) RefreshMesh();
    const std::size_t n = verticesCached.size();
    int best = -1;
    float bestDist = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        diff[i] = local - verticesCached[i];
        distSqr[i] = diff[i].sqrMagnitude();
        // With the probe at y 1.40, a vertex at 1.32 qualifies and one at 1.25 does not; z of
        // exactly 0 is not on the back half.
        const bool candidate = std::fabs(diff[i].y) < kHeightBand && verticesCached[i].z < 0;
        if (candidate && distSqr[i] < bestDist) {  // strictly nearer: the earliest wins a tie
            bestDist = distSqr[i];
            best = static_cast<int>(i);
        }
    }
    // bestDist is lowered only together with best, so it is still infinite here, and distSqr was
    // filled for every vertex above.
    if (best < 0) {  // nothing at the probe's height: the nearest on the back half at any height
        for (std::size_t i = 0; i < n; ++i)
            if (verticesCached[i].z < 0 && distSqr[i] < bestDist) {
                bestDist = distSqr[i];
                best = static_cast<int>(i);
            }
    }
    // If no vertex has z below 0, the result is the renderer's own origin in world space.
    const Vector3 chosen = best >= 0 ? verticesCached[static_cast<std::size_t>(best)] : Vector3::zero();
    return space->TransformPoint(chosen);
}

void ClothesLocator::OnPlayerPassedDoorsMiniSkewer(loom::Transform* skewerPack) {
    if (skewerPack) StartCoroutine(MoveWithRope(skewerPack));
}

// Holds a Ref and resolves it again after each wait, because the pack can be destroyed between
// frames.
loom::Coroutine ClothesLocator::MoveWithRope(loom::Ref<loom::Transform> skewerPack) {
    if (loom::Transform* t = skewerPack.get()) t->gameObject()->SetActive(true);
    float timeLeft = kRideSeconds;
    while (timeLeft > 0) {
        loom::Transform* t = skewerPack.get();
        if (!t) co_return;  // cleared with its level
        t->setPosition(closestPoint);
        // Counts game time, so a frame with a delta of 0 does not shorten the ride; at 0.02 s a
        // frame it lasts about 50 frames.
        timeLeft -= loom::Time::deltaTime();
        co_await loom::WaitForEndOfFrame{};
    }
    if (loom::Transform* t = skewerPack.get()) t->gameObject()->SetActive(false);
}

LOOM_COMPONENT(ClothesLocator) {
    r.Field("ClothesmeshRenderer", &ClothesLocator::ClothesmeshRenderer);
    r.Field("maxScan", &ClothesLocator::maxScan);
}

}  // namespace loomline

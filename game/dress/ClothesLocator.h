// ClothesLocator: keeps a marker point on the surface of the dress. Every frame it looks for the dress
// vertex nearest to a fixed probe beside the character — (−maxScan, 0.4000001, 0) from its parent's
// place plus its own starting offset — among the vertices at the probe's height (within 0.1) on the back
// half of the dress (z < 0), falling back to the nearest back-half vertex at any height, and moves its
// own object there. After a correct colour door the door's skewer pack rides that point for a second.
//
// The search reads the dress mesh's own, unskinned vertices (in the dress renderer's space) straight
// from the mesh, without copying them: the point follows the dress's shape, not its pose. The per-vertex
// scratch arrays are sized when the mesh is read (on the first frame, 0.2 s later, and whenever the
// vertex count has changed), so a steady search allocates nothing.
//
// Part of the character template, one per level.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class LevelController;

class ClothesLocator : public loom::Component {
public:
    static constexpr float kProbeHeight = 0.4000001f;  // three single-precision steps above 0.4
    static constexpr float kHeightBand = 0.1f;
    static constexpr float kRefreshDelay = 0.2f;
    static constexpr float kRideSeconds = 1.0f;

    // Scene data.
    loom::Ref<loom::SkinnedMeshRenderer> ClothesmeshRenderer;
    float maxScan = 0.75f;

    loom::Vector3 positionToLookClosestPoint;  // the probe's offset, fixed on the first frame
    loom::Vector3 childPivot;                  // this object's local position on its first frame
    loom::Vector3 closestPoint;                // world position found by the last search
    std::span<const loom::Vector3> verticesCached;  // the mesh's vertices as the last search read them
    std::vector<loom::Vector3> diff;           // per vertex: probe − vertex, in the dress's space
    std::vector<float> distSqr;                // per vertex: squared length of diff

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The world position of the nearest dress vertex to the world point `probe` (see above).
    loom::Vector3 NearestVertexToFirstYPos(loom::Vector3 probe);

    void OnPlayerPassedDoorsMiniSkewer(loom::Transform* skewerPack);
    loom::Coroutine MoveWithRope(loom::Ref<loom::Transform> skewerPack);
    loom::Coroutine SetMesh();

private:
    void RefreshMesh();
    std::span<const loom::Vector3> ReadVertices() const;

    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

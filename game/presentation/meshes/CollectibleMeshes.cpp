// CollectibleMeshes: the yarn ball's windings and the gem's facets.
#include "game/presentation/meshes/CollectibleMeshes.h"

#include <cmath>

#include "game/presentation/meshes/MeshBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshLibrary.h"

namespace loomline {

using loom::Mathf;
using loom::Quaternion;
using loom::Vector3;

// Wound the way a hand winds yarn: three bands of parallel turns, each band about its own axis, lying
// on the core so the toon light picks out every strand; and a loose end that leaves the last turn and
// hangs down the side. A strand is a three-sided tube half sunk in the core (a ridge of two lit faces),
// so a level's dozens of balls stay cheap to draw on a phone: a ball is rarely more than 60 pixels
// across, so a turn needs no more than a dozen steps. Its shadow is a plain ball's (YarnBallShadow).
std::unique_ptr<loom::Mesh> CollectibleMeshes::YarnBall() {
    constexpr float kCore = 0.44f;
    constexpr float kStrand = 0.03f;
    constexpr int kTurnsPerBand = 3;
    constexpr int kSteps = 12;
    constexpr int kStrandSides = 3;
    MeshBuilder b(1);
    b.Sphere(kCore, 10, 7);
    const Vector3 bands[] = {{0, 0, 0}, {70, 30, 0}, {-35, 100, 65}};
    for (const Vector3& tilt : bands) {
        const Quaternion q = Quaternion::Euler(tilt);
        for (int turn = 0; turn < kTurnsPerBand; ++turn) {
            // Turns side by side across the band: small circles at latitudes −0.3 … 0.3 rad.
            const float lat = 0.2f * (static_cast<float>(turn) - 0.5f * static_cast<float>(kTurnsPerBand - 1));
            const float r = (kCore + kStrand * 0.3f) * std::cos(lat), h = (kCore + kStrand * 0.3f) * std::sin(lat);
            std::vector<Vector3> ring;
            for (int i = 0; i <= kSteps; ++i) {
                const float a = 2 * Mathf::PI * static_cast<float>(i) / kSteps;
                ring.push_back(q * Vector3(r * std::cos(a), h, r * std::sin(a)));
            }
            b.Tube(ring, kStrand, kStrandSides);
        }
    }
    // The loose end: off the ball's side, a curl, then down.
    b.Tube({{0.40f, -0.05f, 0.2f}, {0.5f, -0.16f, 0.24f}, {0.56f, -0.3f, 0.16f}, {0.52f, -0.42f, 0.05f},
            {0.56f, -0.52f, -0.04f}},
           0.028f, 5);
    std::unique_ptr<loom::Mesh> mesh = b.Build("YarnBall");
    mesh->setShadowStandIn(loom::MeshLibrary::Get("YarnBallShadow"));
    return mesh;
}

// What the ball's shadow needs of it: its round outline, the strands' height included.
std::unique_ptr<loom::Mesh> CollectibleMeshes::YarnBallShadow() {
    MeshBuilder b(1);
    b.Sphere(0.46f, 8, 6);
    return b.Build("YarnBallShadow");
}

// A brilliant cut: a deep pavilion down to the point, a thin girdle, a crown in two steps up to a small
// table, every facet flat so each catches the light on its own as the gem turns.
std::unique_ptr<loom::Mesh> CollectibleMeshes::Diamond() {
    MeshBuilder b(1);
    b.Lathe({{0, -0.4f, true}, {0.22f, -0.13f, true}, {0.35f, 0.04f, true}, {0.35f, 0.09f, true},
             {0.28f, 0.18f, true}, {0.15f, 0.25f, true}, {0, 0.25f, true}},
            8, 0, 360, true);
    return b.Build("Diamond");
}

}  // namespace loomline

// CollectibleMeshes: the yarn ball's windings and the gem's facets.
#include "game/presentation/meshes/CollectibleMeshes.h"

#include <cmath>

#include "game/presentation/meshes/MeshBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace loomline {

using loom::Mathf;
using loom::Quaternion;
using loom::Vector3;

std::unique_ptr<loom::Mesh> CollectibleMeshes::YarnBall() {
    MeshBuilder b(1);
    b.Sphere(0.47f, 16, 10);
    // Strands wound round the ball along great circles, each tilted its own way.
    const Vector3 tilts[] = {{0, 0, 0}, {60, 20, 0}, {-60, 40, 0}, {0, 0, 70}, {30, 90, 50}, {80, -30, 20}};
    for (const Vector3& tilt : tilts) {
        const Quaternion q = Quaternion::Euler(tilt);
        std::vector<Vector3> ring;
        for (int i = 0; i <= 24; ++i) {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / 24.0f;
            ring.push_back(q * Vector3(0.475f * std::cos(a), 0, 0.475f * std::sin(a)));
        }
        b.Tube(ring, 0.035f, 5);
    }
    // The loose end, trailing down from the side.
    b.Tube({{0.43f, -0.1f, 0.15f}, {0.53f, -0.22f, 0.2f}, {0.58f, -0.36f, 0.12f}, {0.55f, -0.48f, 0.02f}}, 0.03f, 5);
    return b.Build("YarnBall");
}

std::unique_ptr<loom::Mesh> CollectibleMeshes::Diamond() {
    MeshBuilder b(1);
    // Pavilion down to the point, girdle, crown up to the table.
    b.Lathe({{0, -0.4f, true}, {0.2f, -0.12f, true}, {0.35f, 0.05f, true}, {0.35f, 0.1f, true}, {0.3f, 0.18f, true},
             {0.2f, 0.25f, true}, {0, 0.25f, true}},
            10, 0, 360, true);
    return b.Build("Diamond");
}

}  // namespace loomline

// DressMesh: rings of vertices from the shoulders down to the hem, stitched into bands.
#include "game/dress/DressMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/MeshLibrary.h"

namespace loomline {

using loom::Vector2;
using loom::Vector3;

namespace {

constexpr int kSegments = 24;  // around the body
constexpr float kShoulderHeight = 1.5f;
constexpr float kBodiceTopRadius = 0.2f;
constexpr float kWaistRadius = 0.24f;
constexpr float kHemRadius = 0.75f;
constexpr float kHemHeight = 0.03f;
constexpr int kBodiceRings = 4;
constexpr int kSkirtRings = 10;
constexpr float kHemBand = 0.12f;  // the last share of the skirt is the hem's own band
// Material slots: the bodice and the skirt in the yarn colour, the hem in its half-saturated shade.
constexpr int kHemSubmesh = 1;
constexpr int kSkirtSubmesh = 2;

// The skirt hangs from the hips; the bodice turns with the spine, handed over softly above the waist.
loom::BoneWeight WeightAt(float height) {
    const float t = std::clamp((height - DressMesh::kWaistHeight) / 0.2f, 0.0f, 1.0f);
    loom::BoneWeight w;
    w.boneIndex[0] = DressMesh::kHipsBone;
    w.weight[0] = 1 - t;
    w.boneIndex[1] = DressMesh::kSpineBone;
    w.weight[1] = t;
    return w;
}

struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<loom::BoneWeight> weights;
    std::vector<std::vector<int>> submeshes{3};

    // One ring of kSegments + 1 vertices (the seam, at the back, is doubled for the uv); returns the
    // first index.
    int Ring(float height, float radius, float train, float v) {
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i <= kSegments; ++i) {
            const float u = static_cast<float>(i) / kSegments;
            const float angle = (u * 2.0f + 1.0f) * loom::Mathf::PI;  // the seam at the back
            const float x = std::sin(angle) * radius;
            float z = std::cos(angle) * radius;
            if (z < 0) z -= train * (-std::cos(angle));  // the back of the hem reaches further back
            vertices.emplace_back(x, height, z);
            uv.emplace_back(u, v);
            weights.push_back(WeightAt(height));
        }
        return first;
    }
    // Two triangles per segment between rings a (above) and b (below), facing outwards: seen from
    // outside, a0 → b0 → a1 runs clockwise (the angle grows towards +x).
    void Band(int a, int b, int submesh) {
        auto& tris = submeshes[static_cast<std::size_t>(submesh)];
        for (int i = 0; i < kSegments; ++i) {
            const int a0 = a + i, a1 = a + i + 1, b0 = b + i, b1 = b + i + 1;
            tris.insert(tris.end(), {a0, b0, a1, a1, b0, b1});
        }
    }
    // The inside of the skirt and hem: their own copies of the vertices, facing inwards, so a cut skirt
    // shows its lining instead of a hole.
    void AddLining(const std::vector<Vector3>& outerNormals) {
        const int count = static_cast<int>(vertices.size());
        normals = outerNormals;
        for (int i = 0; i < count; ++i) {
            vertices.push_back(vertices[static_cast<std::size_t>(i)]);
            normals.push_back(-outerNormals[static_cast<std::size_t>(i)]);
            uv.push_back(uv[static_cast<std::size_t>(i)]);
            weights.push_back(weights[static_cast<std::size_t>(i)]);
        }
        for (std::size_t s = 1; s < submeshes.size(); ++s) {
            auto& tris = submeshes[s];
            const std::size_t outer = tris.size();
            for (std::size_t t = 0; t < outer; t += 3) {
                tris.push_back(tris[t] + count);
                tris.push_back(tris[t + 2] + count);
                tris.push_back(tris[t + 1] + count);
            }
        }
    }
};

// Smooth outward normals of the outer surface alone.
std::vector<Vector3> OuterNormals(const Builder& b) {
    loom::Mesh m;
    m.setVertices(b.vertices);
    for (int s = 0; s < 3; ++s) m.SetTriangles(b.submeshes[static_cast<std::size_t>(s)], s);
    m.RecalculateNormals();
    return m.normals();
}

}  // namespace

std::unique_ptr<loom::Mesh> DressMesh::Make() {
    Builder b;
    // Bodice: shoulders to waist.
    int above = -1;
    for (int r = 0; r <= kBodiceRings; ++r) {
        const float t = static_cast<float>(r) / kBodiceRings;
        const float h = kShoulderHeight + (kWaistHeight - kShoulderHeight) * t;
        const float radius = kBodiceTopRadius + (kWaistRadius - kBodiceTopRadius) * std::sqrt(t);
        const int ring = b.Ring(h, radius, 0, t * 0.3f);
        if (above >= 0) b.Band(above, ring, 0);
        above = ring;
    }
    // Skirt: waist to hem, flaring out and trailing behind; its last band is the hem.
    for (int r = 1; r <= kSkirtRings; ++r) {
        const float t = static_cast<float>(r) / kSkirtRings;
        const float h = kWaistHeight + (kHemHeight - kWaistHeight) * t;
        const float radius = kWaistRadius + (kHemRadius - kWaistRadius) * std::pow(t, 0.8f);
        const int ring = b.Ring(h, radius, kTrainLength * t * t, 0.3f + 0.7f * t);
        b.Band(above, ring, t > 1.0f - kHemBand ? kHemSubmesh : kSkirtSubmesh);
        above = ring;
    }
    b.AddLining(OuterNormals(b));
    auto mesh = std::make_unique<loom::Mesh>("Dress");
    mesh->setVertices(std::move(b.vertices));
    mesh->setNormals(std::move(b.normals));
    mesh->setUV(std::move(b.uv));
    mesh->setBoneWeights(std::move(b.weights));
    mesh->setBindposes({loom::Matrix4x4::Translate({0, -kWaistHeight, 0}), loom::Matrix4x4::Translate({0, -kSpineHeight, 0})});
    for (int s = 0; s < 3; ++s) mesh->SetTriangles(std::move(b.submeshes[static_cast<std::size_t>(s)]), s);
    return mesh;
}

namespace {
const bool kRegistered = loom::MeshLibrary::Register("Dress", &DressMesh::Make);
}  // namespace

}  // namespace loomline

// Generators of the basic shapes. Each shape is laid out as rows of vertices; triangles are emitted in
// either order and then turned to face the side their own normals point to, so no generator has to get
// the winding right by hand.
#include "platform/render/MeshPrimitives.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace loom {

namespace {

struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    int Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n.normalized());
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // Emits a, b, c so that the face's front side is the side its vertex normals point to.
    void Triangle(int a, int b, int c) {
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        const Vector3 n = normals[a] + normals[b] + normals[c];
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void QuadFace(int a, int b, int c, int d) {  // a b c d in order around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Rows of `columns` vertices each, joined into quads.
    void Grid(int firstVertex, int rows, int columns) {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                const int i = firstVertex + r * columns + c;
                QuadFace(i, i + 1, i + columns + 1, i + columns);
            }
    }
    // A flat disc at height y facing `up` (+1) or down (−1).
    void Disc(float y, float radius, int segments, float facing) {
        const Vector3 n(0, facing, 0);
        const int centre = Add({0, y, 0}, n, {0.5f, 0.5f});
        const int first = static_cast<int>(positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Add({radius * std::cos(a), y, radius * std::sin(a)}, n,
                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) Triangle(centre, first + s, first + s + 1);
    }
    std::unique_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_unique<Mesh>(name);
        mesh->setVertices(std::move(positions));
        mesh->setNormals(std::move(normals));
        mesh->setUV(std::move(uvs));
        mesh->setTriangles(std::move(indices));
        return mesh;
    }
};

constexpr float kTwoPi = 2 * Mathf::PI;

// Rings of a sphere of `radius` from the south pole (ring 0) to the north pole, each ring one row of
// `segments + 1` vertices (the seam is doubled for the uvs). `shift` moves the northern half up and the
// southern half down, which turns the sphere into a capsule; the equator is then doubled.
void SphereRows(Builder& b, float radius, int segments, int rings, float shift, int& rowCount) {
    rowCount = 0;
    for (int r = 0; r <= rings; ++r) {
        const float lat = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        const bool equator = shift != 0 && 2 * r == rings;
        for (int pass = 0; pass < (equator ? 2 : 1); ++pass) {
            const float offset = (lat < 0 || (equator && pass == 0)) ? -shift : shift;
            for (int s = 0; s <= segments; ++s) {
                const float lon = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
                const Vector3 dir(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
                const float v = (dir.y * radius + offset + radius + shift) / (2 * (radius + shift));
                b.Add(dir * radius + Vector3(0, offset, 0), dir,
                      {static_cast<float>(s) / static_cast<float>(segments), v});
            }
            ++rowCount;
        }
    }
}

// Joins sphere rows; the pole rows collapse to a point, so their quads become single triangles.
void SphereFaces(Builder& b, int rowCount, int segments) {
    const int columns = segments + 1;
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int s = 0; s < segments; ++s) {
            const int i = r * columns + s;
            if (r == 0) b.Triangle(i, i + columns, i + columns + 1);
            else if (r + 2 == rowCount) b.Triangle(i, i + 1, i + columns);
            else b.QuadFace(i, i + 1, i + columns + 1, i + columns);
        }
}

}  // namespace

std::unique_ptr<Mesh> MeshPrimitives::Cube() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            const Vector3 c = n * 0.5f;
            const int a = b.Add(c - u - v, n, {0, 0});
            b.Add(c + u - v, n, {1, 0});
            b.Add(c + u + v, n, {1, 1});
            b.Add(c - u + v, n, {0, 1});
            b.QuadFace(a, a + 1, a + 2, a + 3);
        }
    return b.Build("Cube");
}

std::unique_ptr<Mesh> MeshPrimitives::Sphere() {
    Builder b;
    int rows = 0;
    SphereRows(b, 0.5f, 24, 16, 0.0f, rows);
    SphereFaces(b, rows, 24);
    return b.Build("Sphere");
}

std::unique_ptr<Mesh> MeshPrimitives::Capsule() {
    Builder b;
    int rows = 0;
    SphereRows(b, 0.5f, 24, 16, 0.5f, rows);
    SphereFaces(b, rows, 24);
    return b.Build("Capsule");
}

std::unique_ptr<Mesh> MeshPrimitives::Cylinder() {
    constexpr int kSegments = 24;
    Builder b;
    for (float y : {-1.0f, 1.0f})
        for (int s = 0; s <= kSegments; ++s) {
            const float a = kTwoPi * static_cast<float>(s) / kSegments;
            const Vector3 n(std::cos(a), 0, std::sin(a));
            b.Add(n * 0.5f + Vector3(0, y, 0), n, {static_cast<float>(s) / kSegments, (y + 1) * 0.5f});
        }
    b.Grid(0, 2, kSegments + 1);
    b.Disc(1.0f, 0.5f, kSegments, 1.0f);
    b.Disc(-1.0f, 0.5f, kSegments, -1.0f);
    return b.Build("Cylinder");
}

std::unique_ptr<Mesh> MeshPrimitives::Cone() {
    constexpr int kSegments = 24;
    constexpr float kRadius = 0.5f, kHeight = 1.0f;
    Builder b;
    for (int s = 0; s < kSegments; ++s) {
        // Each side facet has its own apex vertex, with the normal of the facet's middle.
        const float a0 = kTwoPi * static_cast<float>(s) / kSegments, a1 = kTwoPi * static_cast<float>(s + 1) / kSegments;
        const float am = (a0 + a1) * 0.5f;
        auto sideNormal = [&](float a) { return Vector3(std::cos(a) * kHeight, kRadius, std::sin(a) * kHeight); };
        const int p0 = b.Add({kRadius * std::cos(a0), -0.5f, kRadius * std::sin(a0)}, sideNormal(a0),
                             {static_cast<float>(s) / kSegments, 0});
        const int p1 = b.Add({kRadius * std::cos(a1), -0.5f, kRadius * std::sin(a1)}, sideNormal(a1),
                             {static_cast<float>(s + 1) / kSegments, 0});
        const int apex = b.Add({0, 0.5f, 0}, sideNormal(am), {(static_cast<float>(s) + 0.5f) / kSegments, 1});
        b.Triangle(p0, p1, apex);
    }
    b.Disc(-0.5f, kRadius, kSegments, -1.0f);
    return b.Build("Cone");
}

std::unique_ptr<Mesh> MeshPrimitives::Plane() {
    constexpr int kCells = 10;
    Builder b;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
            b.Add({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vector3::up(), {u, v});
        }
    b.Grid(0, kCells + 1, kCells + 1);
    return b.Build("Plane");
}

std::unique_ptr<Mesh> MeshPrimitives::Quad() {
    Builder b;
    const int a = b.Add({-0.5f, -0.5f, 0}, Vector3::back(), {0, 0});
    b.Add({0.5f, -0.5f, 0}, Vector3::back(), {1, 0});
    b.Add({0.5f, 0.5f, 0}, Vector3::back(), {1, 1});
    b.Add({-0.5f, 0.5f, 0}, Vector3::back(), {0, 1});
    b.QuadFace(a, a + 1, a + 2, a + 3);
    return b.Build("Quad");
}

std::unique_ptr<Mesh> MeshPrimitives::Torus() {
    constexpr int kRing = 32, kTube = 16;
    constexpr float kRingRadius = 0.5f, kTubeRadius = 0.2f;
    Builder b;
    for (int i = 0; i <= kRing; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / kRing;
        const Vector3 centre(kRingRadius * std::cos(a), 0, kRingRadius * std::sin(a));
        const Vector3 out(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= kTube; ++j) {
            const float t = kTwoPi * static_cast<float>(j) / kTube;
            const Vector3 n = out * std::cos(t) + Vector3::up() * std::sin(t);
            b.Add(centre + n * kTubeRadius, n, {static_cast<float>(i) / kRing, static_cast<float>(j) / kTube});
        }
    }
    b.Grid(0, kRing + 1, kTube + 1);
    return b.Build("Torus");
}

}  // namespace loom

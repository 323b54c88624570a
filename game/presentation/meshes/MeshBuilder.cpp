// The solids of MeshBuilder.
#include "game/presentation/meshes/MeshBuilder.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace loomline {

using loom::Mathf;
using loom::Matrix4x4;
using loom::Quaternion;
using loom::Vector2;
using loom::Vector3;

// Collects vertices and triangles solid by solid and hands them over as one mesh. The public
// solids work out corners in their own space and pass them to Add, which applies the current
// transform and skin, then to Triangle, which fixes the winding and files the indices under the
// current submesh. Transform, submesh and skin stay in force until changed, so they must be set
// before the solid they are meant for. Build moves the arrays out, so a builder makes one mesh. A
// submesh count below 1 is raised to 1.
MeshBuilder::MeshBuilder(int submeshes) : triangles_(static_cast<std::size_t>(submeshes < 1 ? 1 : submeshes)) {}

void MeshBuilder::SetTransform(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    transform_ = Matrix4x4::TRS(position, Quaternion::Euler(eulerDegrees), scale);
}

// Positions, normals and uvs grow together, so the returned index is valid in all three arrays.
int MeshBuilder::Add(Vector3 p, Vector3 n, Vector2 uv) {
    positions_.push_back(transform_.MultiplyPoint3x4(p));
    // Normals go through the inverse transpose, so squashed solids keep their normals at right angles
    // to the surface.
    const Matrix4x4 inv = transform_.inverse().transpose();
    normals_.push_back(inv.MultiplyVector(n).normalized());
    uvs_.push_back(uv);
    if (skin_) {
        // The new position is already in the list, hence the minus 1. If 24 vertices came before
        // the first skin, the 25th pads the weights to 24 and then adds its own; after that the
        // resize changes nothing.
        weights_.resize(positions_.size() - 1, Rigid(0));  // vertices added before the first skin: bone 0
        weights_.push_back(skin_(positions_.back()));
    }
    return static_cast<int>(positions_.size()) - 1;
}

// Gives the first slot the full weight of 1 and leaves the other slots as BoneWeight sets them up.
loom::BoneWeight MeshBuilder::Rigid(int bone) {
    loom::BoneWeight w;
    w.boneIndex[0] = bone;
    w.weight[0] = 1;
    return w;
}

void MeshBuilder::SetBone(int bone) {
    // The bone is captured by value and the position is ignored, so all later vertices follow this
    // bone until the next SetBone or SetSkin.
    SetSkin([bone](Vector3) { return Rigid(bone); });
}

void MeshBuilder::Triangle(int a, int b, int c) {
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b), ic = static_cast<std::size_t>(c);
    // Taken from the transformed positions, so the winding also comes out right under a mirroring
    // scale.
    const Vector3 face = Vector3::Cross(positions_[ib] - positions_[ia], positions_[ic] - positions_[ia]);
    // The cross product's length is twice the area, so triangles below about 5e-8 square units are
    // dropped. Their vertices stay in the mesh, which keeps index arithmetic in the callers
    // intact.
    if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a lathe's pole)
    const Vector3 n = normals_[ia] + normals_[ib] + normals_[ic];
    // Swapping two corners reverses the winding. The summed vertex normals decide, so the normals
    // passed to Add must point out of the surface.
    if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    auto& list = triangles_[static_cast<std::size_t>(submesh_)];
    list.insert(list.end(), {a, b, c});
}

// `facing` just picks between the two possible normals, so it needs neither unit length nor exact
// direction, but it is in the solid's own space, before the transform.
void MeshBuilder::FlatTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 facing) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (Vector3::Dot(n, facing) < 0) n = -n;
    Triangle(Add(a, n, {0, 0}), Add(b, n, {1, 0}), Add(c, n, {1, 1}));
}

void MeshBuilder::FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 facing) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // When a and b coincide, as at the bottom pole of a faceted lathe, the first triangle has no
    // area and the normal comes from a, c, d instead.
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
    n = n.normalized();
    if (Vector3::Dot(n, facing) < 0) n = -n;
    const int ia = Add(a, n, {0, 0}), ib = Add(b, n, {1, 0}), ic = Add(c, n, {1, 1}), id = Add(d, n, {0, 1});
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool twoSided) {
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    FlatQuad(a, b, c, d, n);
    // The back gets four vertices of its own, because a vertex holds one normal and the two sides
    // need opposite ones.
    if (twoSided) FlatQuad(a, b, c, d, -n);
}

// A box with its edges cut: the 6 faces shrink by the bevel, 12 edge strips and 8 corner triangles join
// them.
void MeshBuilder::Box(Vector3 size, float bevel, int topSubmesh) {
    const int sideSubmesh = submesh_;
    const Vector3 h = size * 0.5f;
    // The bevel stops at 95% of the smallest half size, so opposite cuts can't meet and turn the
    // faces inside out. A 4 × 0.22 × 0.3 bar allows up to 0.1045.
    const float b = Mathf::Min(bevel, Mathf::Min(h.x, Mathf::Min(h.y, h.z)) * 0.95f);
    // A cut corner has three points, one on each face that met there. `shrinkAxis` is the axis
    // left at full extent, while the other two are pulled in by the bevel: for a unit box with
    // bevel 0.06, corner(1, 1, 1, 0) is (0.5, 0.44, 0.44).
    auto corner = [&](int sx, int sy, int sz, int shrinkAxis) {
        Vector3 p(sx * h.x, sy * h.y, sz * h.z);
        for (int axis = 0; axis < 3; ++axis)
            if (axis != shrinkAxis) p[axis] -= static_cast<float>(axis == 0 ? sx : axis == 1 ? sy : sz) * b;
        return p;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int s = -1; s <= 1; s += 2) {
            Vector3 n;
            n[axis] = static_cast<float>(s);
            // u and v are the two axes lying in the face; the sign tables below walk its corners
            // in order around it, as FlatQuad needs.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 q[4];
            const int su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                int sign[3];
                sign[axis] = s, sign[u] = su[k], sign[v] = sv[k];
                q[k] = corner(sign[0], sign[1], sign[2], axis);
            }
            // Switched for the +y face alone and put back right after, so the strips and corner
            // triangles stay with the sides.
            if (axis == 1 && s == 1 && topSubmesh >= 0) submesh_ = topSubmesh;
            FlatQuad(q[0], q[1], q[2], q[3], n);
            submesh_ = sideSubmesh;
        }
    }
    // Without a bevel the faces already meet, and strips and corners would have no area.
    if (b <= 0) return;
    // Edge strips: along each axis, four edges.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                int s0[3], s1[3];
                s0[axis] = -1, s0[u] = su, s0[v] = sv;
                s1[axis] = 1, s1[u] = su, s1[v] = sv;
                // a and bb lie on the face across u, c and d on the face across v, so the quad
                // bridges the two. All four are also pulled in along the edge, which leaves room
                // for the corner triangles.
                const Vector3 a = corner(s0[0], s0[1], s0[2], u), bb = corner(s1[0], s1[1], s1[2], u);
                const Vector3 c = corner(s1[0], s1[1], s1[2], v), d = corner(s0[0], s0[1], s0[2], v);
                Vector3 facing;
                facing[u] = static_cast<float>(su), facing[v] = static_cast<float>(sv);
                FlatQuad(a, bb, c, d, facing);
            }
    }
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                FlatTriangle(corner(sx, sy, sz, 0), corner(sx, sy, sz, 1), corner(sx, sy, sz, 2),
                             Vector3(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)));
}

void MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, int segments, float from, float to, bool faceted) {
    // Too short a profile or too few segments adds nothing and reports nothing.
    if (profile.size() < 2 || segments < 3) return;
    // Profile normals per segment of the profile (2D, pointing away from the axis side walked on the right).
    const std::size_t n = profile.size();
    std::vector<Vector2> segNormal(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector2 d(profile[i + 1].radius - profile[i].radius, profile[i + 1].y - profile[i].y);
        // A segment going straight up, (0, 1), gives (1, 0), away from the axis; one going inwards
        // along a top, (-1, 0), gives (0, 1), upwards. A profile listed from the top down would
        // turn the surface inside out.
        segNormal[i] = Vector2(d.y, -d.x).normalized();  // outward while the profile runs upwards
    }
    const float a0 = from * Mathf::Deg2Rad, a1 = to * Mathf::Deg2Rad;
    // Each profile segment is its own band, with normals averaged at soft points.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::size_t j = i + 1;
        // A soft point takes the mean of the two profile segments meeting there; a hard one its own.
        auto normalAt = [&](std::size_t p, std::size_t seg) {
            if (profile[p].hard) return segNormal[seg];
            Vector2 sum;
            // The first and last points have just one neighbouring segment and take its normal, so
            // a cap stays flat at its centre. Between normals (1, 0) and (0, 1) a soft point gets
            // about (0.71, 0.71).
            if (p > 0) sum += segNormal[p - 1];
            if (p + 1 < n) sum += segNormal[p];
            return sum.normalized();
        };
        if (faceted) {
            for (int s = 0; s < segments; ++s) {
                const float aa = a0 + (a1 - a0) * static_cast<float>(s) / static_cast<float>(segments);
                const float ab = a0 + (a1 - a0) * static_cast<float>(s + 1) / static_cast<float>(segments);
                auto at = [&](std::size_t p, float a) {
                    return Vector3(profile[p].radius * std::cos(a), profile[p].y, profile[p].radius * std::sin(a));
                };
                const float am = (aa + ab) * 0.5f;
                // The profile's normal turned to the middle of the facet, which tells FlatQuad
                // which side is out.
                const Vector3 facing(segNormal[i].x * std::cos(am), segNormal[i].y, segNormal[i].x * std::sin(am));
                FlatQuad(at(i, aa), at(i, ab), at(j, ab), at(j, aa), facing);
            }
            continue;
        }
        // Both rings are added again for each band, so a hard point can hold one normal for the
        // band below and another for the band above.
        const Vector2 ni = normalAt(i, i), nj = normalAt(j, i);
        const int first = static_cast<int>(positions_.size());
        // One column more than there are segments: on a full turn the last lies on the first but
        // has u = 1 instead of 0, so a texture doesn't run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(segments);
            const float a = a0 + (a1 - a0) * t;
            const float c = std::cos(a), sn = std::sin(a);
            Add({profile[i].radius * c, profile[i].y, profile[i].radius * sn}, {ni.x * c, ni.y, ni.x * sn},
                {t, static_cast<float>(i) / static_cast<float>(n - 1)});
            Add({profile[j].radius * c, profile[j].y, profile[j].radius * sn}, {nj.x * c, nj.y, nj.x * sn},
                {t, static_cast<float>(j) / static_cast<float>(n - 1)});
        }
        for (int s = 0; s < segments; ++s) {
            // Columns hold two vertices, lower then upper. For s = 2 the triangles are first + 4,
            // 5, 7 and first + 4, 7, 6; at a pole one of the two collapses and Triangle drops it.
            const int k = first + s * 2;
            Triangle(k, k + 1, k + 3);
            Triangle(k, k + 3, k + 2);
        }
    }
}

void MeshBuilder::Sphere(float radius, int segments, int rings) {
    std::vector<ProfilePoint> p;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees, giving the bottom-up profile Lathe expects. No point is
        // hard, so the shading is smooth throughout.
        const float a = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    Lathe(p, segments);
}

void MeshBuilder::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The rim points are hard, which separates the flat caps from the round wall.
    Lathe({{0, -h}, {radius, -h, true}, {radius, h, true}, {0, h}}, segments);
}

void MeshBuilder::Extrude(const std::vector<Vector2>& outline, float depth) {
    if (outline.size() < 3) return;
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    Vector2 centre;
    for (const Vector2& p : outline) centre += p;
    // The caps are fans around this mean of the points, so the outline must be visible from it in
    // full, or the triangles overlap.
    centre = centre / static_cast<float>(outline.size());
    for (int cap = 0; cap < 2; ++cap) {
        const float z = cap == 0 ? z0 : z1;
        const Vector3 n(0, 0, cap == 0 ? -1.0f : 1.0f);
        const int c = Add({centre.x, centre.y, z}, n, {0.5f, 0.5f});
        const int first = static_cast<int>(positions_.size());
        for (const Vector2& p : outline) Add({p.x, p.y, z}, n, {p.x, p.y});
        const int count = static_cast<int>(outline.size());
        for (int i = 0; i < count; ++i) Triangle(c, first + i, first + (i + 1) % count);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Points from the centre to the middle of the edge, which selects the outward side of the
        // wall.
        const Vector2 mid = (a + b) * 0.5f - centre;
        FlatQuad({a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}, Vector3(mid.x, mid.y, 0));
    }
}

void MeshBuilder::Tube(const std::vector<Vector3>& path, float radius, int sides) {
    if (path.size() < 2 || sides < 3) return;
    const int first = static_cast<int>(positions_.size());
    Vector3 prevSide = Vector3::right();
    std::vector<Vector3> sideAt(path.size()), upAt(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Inner points take the direction from the previous to the next point, so a ring at a bend
        // is tilted halfway between the two pieces; the ends use their single piece.
        const Vector3 prev = i > 0 ? path[i - 1] : path[i];
        const Vector3 next = i + 1 < path.size() ? path[i + 1] : path[i];
        const Vector3 dir = (next - prev).normalized();
        // Building each frame from the previous side vector keeps the rings from twisting against
        // one another along the path.
        Vector3 up = Vector3::Cross(dir, prevSide).normalized();
        // If the path runs along the previous side, the cross product vanishes and gives no
        // direction. A path starting along x does this at once, and takes z as its helper instead.
        if (up.sqrMagnitude() < 0.5f) up = Vector3::Cross(dir, Vector3::forward()).normalized();
        const Vector3 side = Vector3::Cross(up, dir).normalized();
        prevSide = side;
        sideAt[i] = side;
        upAt[i] = up;
        for (int s = 0; s <= sides; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(sides);
            const Vector3 n = side * std::cos(a) + up * std::sin(a);
            Add(path[i] + n * radius, n,
                {static_cast<float>(s) / static_cast<float>(sides),
                 static_cast<float>(i) / static_cast<float>(path.size() - 1)});
        }
    }
    const int ring = sides + 1;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        for (int s = 0; s < sides; ++s) {
            // Rings are `sides` + 1 vertices apart. With 6 sides, vertex 2 of the second ring is
            // first + 7 + 2.
            const int k = first + static_cast<int>(i) * ring + s;
            Triangle(k, k + 1, k + ring + 1);
            Triangle(k, k + ring + 1, k + ring);
        }
    // Caps.
    for (int end = 0; end < 2; ++end) {
        const std::size_t i = end == 0 ? 0 : path.size() - 1;
        // Points out of the tube at either end, the reverse of the path's direction at the start.
        const Vector3 dir = (end == 0 ? path[0] - path[1] : path[i] - path[i - 1]).normalized();
        const int c = Add(path[i], dir, {0.5f, 0.5f});
        const int firstCap = static_cast<int>(positions_.size());
        for (int s = 0; s <= sides; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(sides);
            // Repeats the end ring's places using the stored frame, so the rim closes exactly, but
            // with the cap's normal for a sharp edge.
            Add(path[i] + (sideAt[i] * std::cos(a) + upAt[i] * std::sin(a)) * radius, dir, {0.5f, 0.5f});
        }
        for (int s = 0; s < sides; ++s) Triangle(c, firstCap + s, firstCap + s + 1);
    }
}

std::unique_ptr<loom::Mesh> MeshBuilder::Build(const std::string& name) {
    auto mesh = std::make_unique<loom::Mesh>(name);
    mesh->setVertices(std::move(positions_));
    mesh->setNormals(std::move(normals_));
    mesh->setUV(std::move(uvs_));
    if (!weights_.empty()) {
        // The count comes from the mesh because positions_ has just been moved away. Vertices
        // added after the skin was cleared fall to bone 0.
        weights_.resize(mesh->vertices().size(), Rigid(0));
        mesh->setBoneWeights(std::move(weights_));
    }
    mesh->setSubMeshCount(static_cast<int>(triangles_.size()));
    for (std::size_t s = 0; s < triangles_.size(); ++s) mesh->SetTriangles(std::move(triangles_[s]), static_cast<int>(s));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace loomline

// Mesh: attribute arrays, submeshes, bounds and normals.
#include "platform/render/Mesh.h"

#include <fmt/format.h>

#include <stdexcept>

namespace loom {

namespace {
// Stores the vertices as the array that the others must match: a new vertex count empties the
// per-vertex attributes and the triangles, so set vertices first and the rest after. Setters that
// validate do so before they store, so rejected input leaves the mesh as it was. Each edit ends in
// Touch(), directly or through RecalculateBounds().
const std::vector<int> kNoTriangles;

template <typename T>
void CheckAttributeSize(const std::vector<T>& attr, std::size_t vertexCount, const char* what) {
    // An empty array is accepted for any vertex count and means the mesh lacks that attribute.
    if (!attr.empty() && attr.size() != vertexCount)
        throw std::invalid_argument(
            fmt::format("Mesh {}: {} entries for {} vertices", what, attr.size(), vertexCount));
}
}  // namespace

void Mesh::setVertices(std::vector<Vector3>&& v) {
    // Must run before the assignment, because it compares the new count with the vertices still
    // stored.
    DropAttributesIfResized(v.size());
    vertices_ = std::move(v);
    RecalculateBounds();
}

void Mesh::setVertices(const std::vector<Vector3>& v) {
    DropAttributesIfResized(v.size());
    // Copies into the existing storage, so repeated updates of the same size need no new
    // allocation.
    vertices_.assign(v.begin(), v.end());
    RecalculateBounds();
}

void Mesh::DropAttributesIfResized(std::size_t count) {
    // Moving the same number of vertices keeps everything else, including normals, which stay as
    // they were until RecalculateNormals() or setNormals().
    if (count == vertices_.size()) return;
    // The other attributes and the triangles describe the old vertices; keeping them would leave
    // indices pointing past the end.
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    // Empties each submesh but keeps their number.
    for (auto& sub : submeshes_) sub.clear();
}

void Mesh::setNormals(std::vector<Vector3> n) {
    CheckAttributeSize(n, vertices_.size(), "normals");
    normals_ = std::move(n);
    Touch();
}

void Mesh::setUV(std::vector<Vector2> uv) {
    CheckAttributeSize(uv, vertices_.size(), "uv");
    uv_ = std::move(uv);
    Touch();
}

void Mesh::setColors(std::vector<Color> c) {
    CheckAttributeSize(c, vertices_.size(), "colors");
    colors_ = std::move(c);
    Touch();
}

void Mesh::setBoneWeights(std::vector<BoneWeight> w) {
    CheckAttributeSize(w, vertices_.size(), "boneWeights");
    boneWeights_ = std::move(w);
    Touch();
}

void Mesh::setBindposes(std::vector<Matrix4x4> b) {
    // Bind poses go by bone, not by vertex, so there is no count to check here.
    bindposes_ = std::move(b);
    Touch();
}

void Mesh::setSubMeshCount(int count) {
    // Shrinking drops the last submeshes with their triangles; a negative count acts as 0.
    submeshes_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return kNoTriangles;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    // Joins the submeshes in order into a new vector on each call; the borders between them are
    // lost.
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::CheckIndices(const std::vector<int>& indices) const {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(fmt::format("Mesh '{}': {} triangle indices is not a multiple of 3", name_,
                                                indices.size()));
    for (int i : indices)
        if (i < 0 || i >= vertexCount())
            throw std::invalid_argument(
                fmt::format("Mesh '{}': triangle index {} outside the {} vertices", name_, i, vertexCount()));
}

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0) throw std::invalid_argument("Mesh: negative submesh index");
    CheckIndices(indices);
    // Grows the list as needed: setting submesh 3 on a mesh with one submesh makes four, with 1
    // and 2 empty.
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a real vertex keeps the origin out of the box when the mesh lies away from
        // it.
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (const Vector3& v : vertices_) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    // Summed in the normals' own storage, so recomputing every step allocates nothing.
    std::vector<Vector3>& sum = normals_;
    // Sizes the array as well as zeroing it, since the mesh may have had no normals.
    sum.assign(vertices_.size(), Vector3::zero());
    for (const auto& tris : submeshes_) {
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            // These indices are used unchecked: SetTriangles() has tested them, and a changed
            // vertex count empties the lists.
            const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
            // Unnormalised: its length is twice the triangle's area, which gives the weighting.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sum[a] += face;
            sum[b] += face;
            sum[c] += face;
        }
    }
    for (Vector3& n : sum) {
        const Vector3 unit = n.normalized();
        // A vertex in no triangle, or whose faces cancel out, sums to zero and gets up, so no
        // normal is left at zero.
        n = unit == Vector3::zero() ? Vector3::up() : unit;
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    // Removes the submeshes themselves, so the count drops to 0; the name and bind poses are kept.
    submeshes_.clear();
    bounds_ = Bounds();
    Touch();
}

}  // namespace loom

// Mesh: the geometry that renderers draw and that game code can read back (the dress's vertices, for
// one). Vertex attributes live in parallel arrays; triangles are grouped into submeshes, one per material
// slot of the renderer that draws them.
//
// Winding: a triangle's front face is the one from which its corners a, b, c run clockwise; with the
// left-handed world that makes Cross(b - a, c - a) its outward normal. The GL side culls back faces with
// glFrontFace(GL_CW).
//
// Every change bumps version(), so the GPU side re-uploads a mesh only when its version differs from the
// one it holds.
#pragma once


#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace loom {

// Up to four bones move a vertex; the weights add up to 1 (zero weights are unused slots).
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Positions in the mesh's own space. The reference stays valid until the next change of the vertices.
    // Set the vertices first: a new vertex count clears the other attributes and the triangles.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vector3>&& v);
    // Copies into the storage the mesh already has: a mesh rewritten every step (cloth) allocates nothing.
    void setVertices(const std::vector<Vector3>& v);
    // Copies the positions into `out`, reusing its storage (no allocation once it is large enough).
    void GetVertices(std::vector<Vector3>& out) const { out.assign(vertices_.begin(), vertices_.end()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Optional attributes: empty, or one entry per vertex.
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> n);
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUV(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void setBoneWeights(std::vector<BoneWeight> w);
    // Per bone: the inverse of the bone's localToWorld in the bind pose, relative to the mesh's space.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void setBindposes(std::vector<Matrix4x4> b);

    // Triangles: three vertex indices each, per submesh.
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void setSubMeshCount(int count);
    const std::vector<int>& GetTriangles(int submesh = 0) const;
    // All submeshes' triangles, in submesh order.
    std::vector<int> triangles() const;
    // Replaces one submesh's triangles (the count grows to hold `submesh`). Throws std::invalid_argument
    // when the index count is not a multiple of 3 or an index is outside the vertices.
    void SetTriangles(std::vector<int> indices, int submesh = 0);
    // One submesh with every triangle.
    void setTriangles(std::vector<int> indices) { submeshes_.clear(); SetTriangles(std::move(indices), 0); }

    // A simpler mesh drawn in this one's place into the sun's shadow map (null: this one itself), for
    // detail a shadow does not show. Not owned: it must live as long as this one (a library mesh).
    const Mesh* shadowStandIn() const { return shadowStandIn_; }
    void setShadowStandIn(const Mesh* m) { shadowStandIn_ = m; }
    // A simpler mesh drawn in this one's place where the camera is farther than `distance` from the
    // renderer (null: none), for detail too small to see from there. It has the same material slots
    // and, for a skinned mesh, the same bones and bindposes. Not owned: a library mesh, as above.
    const Mesh* farStandIn() const { return farStandIn_; }
    float farStandInDistance() const { return farStandInDistance_; }
    void setFarStandIn(const Mesh* m, float distance) {
        farStandIn_ = m;
        farStandInDistance_ = distance;
    }

    // Local-space box of the vertices (kept up to date by setVertices).
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; Touch(); }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of the faces that use it (vertices that
    // are split stay hard edges). Vertices no triangle uses get (0, 1, 0).
    void RecalculateNormals();

    void Clear();
    uint64_t version() const { return version_; }
    // For callers that changed data through a path the mesh cannot see.
    void MarkModified() { Touch(); }

private:
    void DropAttributesIfResized(std::size_t count);
    void Touch() { ++version_; }
    void CheckIndices(const std::vector<int>& indices) const;

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<std::vector<int>> submeshes_;
    Bounds bounds_;
    uint64_t version_ = 1;
    const Mesh* shadowStandIn_ = nullptr;
    const Mesh* farStandIn_ = nullptr;
    float farStandInDistance_ = 0;
};

// Data files name a mesh of the MeshLibrary by asset path, {"asset": "meshes/Cube"}, or null; it is
// written back the same way (definition in MeshLibrary.cpp).
class LoadContext;
class SaveContext;
class JsonValue;
template <typename T> struct FieldCodec;
template <> struct FieldCodec<Mesh*> {
    static void Load(const JsonValue& value, Mesh*& out, LoadContext& ctx);
    static void Save(Mesh* const& in, JsonValue& out, SaveContext& ctx);
};

}  // namespace loom

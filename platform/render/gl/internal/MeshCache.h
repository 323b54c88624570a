// The GPU copies of meshes: one vertex array per mesh, re-uploaded when the mesh's version changes, and
// dropped a while after the last frame that drew it. Vertices are interleaved with every attribute
// present (a mesh without normals, uvs or colours gets (0, 1, 0), (0, 0) and white), so one vertex
// layout serves every shader.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/gl/internal/Gl.h"

namespace loom {
class Mesh;
}

namespace loom::gl {

// Attribute locations of the skinning inputs (the others are in ShaderProgram.h).
enum SkinAttributeLocation : GLuint { kAttrBoneIndices = 4, kAttrBoneWeights = 5 };

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    struct Range { GLsizei first = 0, count = 0; };
    std::vector<Range> submeshes;  // index ranges, in indices
    bool skinned = false;          // carries bone weights
    bool flat = false;             // every triangle's three normals are one: lighting it per vertex is exact
    // What the upload was made from: a mesh released and another made at the same address must not
    // pass for the old one.
    uint64_t version = 0;
    const void* vertexData = nullptr;
    int vertexCount = 0;
    Bounds bounds;
    uint64_t sample = 0;  // a hash of a few vertices and the index count
    int64_t lastUsedFrame = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded mesh, refreshed if the mesh changed; null for a mesh with no vertices.
    const GpuMesh* Get(const Mesh& mesh, int64_t frame);
    // Drops uploads no frame has drawn for `frames` frames.
    void Sweep(int64_t frame, int frames = 120);
    std::size_t size() const { return entries_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static bool Matches(const Mesh& mesh, const GpuMesh& gpu);
    static uint64_t Sample(const Mesh& mesh);
    static bool FlatFaced(const Mesh& mesh);

    std::unordered_map<const Mesh*, GpuMesh> entries_;
    std::vector<float> vertexScratch_;
    std::vector<std::uint32_t> indexScratch_;
};

}  // namespace loom::gl

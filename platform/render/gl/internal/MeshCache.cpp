// Interleaving and uploading meshes.
#include "platform/render/gl/internal/MeshCache.h"

#include "platform/render/Mesh.h"
#include "platform/render/gl/internal/ShaderProgram.h"

namespace loom::gl {

namespace {
// position 3, normal 3, uv 2, colour 4, bone indices 4, bone weights 4
constexpr int kFloatsPerVertex = 20;
// 20 floats of 4 bytes make 80 bytes from one vertex to the next.
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

// Records into the bound vertex array and takes its data from the bound GL_ARRAY_BUFFER, so both
// must be bound first. The offset is given in floats and passed to GL in bytes: colour at 8
// becomes 32.
void Attribute(GLuint location, int size, int offsetFloats) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetFloats * sizeof(float))));
}
}  // namespace

// Deletes GL objects, so the context that made them must still be current.
MeshCache::~MeshCache() {
    for (auto& [mesh, gpu] : entries_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
}

// Versions start at 1 for every mesh, so a mesh made where a released one lived could pass for it on
// the version alone; the sample catches a different mesh at the same address.
bool MeshCache::Matches(const Mesh& mesh, const GpuMesh& gpu) {
    // The sample comes last because it is the only costly test; && skips it once a cheaper one
    // fails.
    return gpu.version == mesh.version() && gpu.vertexData == mesh.vertices().data() &&
           gpu.vertexCount == mesh.vertexCount() && gpu.bounds == mesh.bounds() && gpu.sample == Sample(mesh);
}

uint64_t MeshCache::Sample(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the bits of eight spread-out vertices
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Picks run evenly from the first vertex to the last: 24 vertices give 0, 3, 6, 9, 13, 16, 19
    // and 23. Fewer than eight vertices repeat some. Only positions are hashed, so a change to
    // other data has to show in the version.
    for (std::size_t k = 0; k < 8 && !v.empty(); ++k) mix(&v[k * (v.size() - 1) / 7], sizeof(Vector3));
    std::size_t indices = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) indices += mesh.GetTriangles(s).size();
    mix(&indices, sizeof(indices));
    return h;
}

const GpuMesh* MeshCache::Get(const Mesh& mesh, int64_t frame) {
    if (mesh.vertexCount() == 0) return nullptr;
    // A new entry starts with vao 0, which forces the upload. References into an unordered_map
    // survive rehashing, so the returned pointer holds until Sweep erases the entry.
    GpuMesh& gpu = entries_[&mesh];
    if (!gpu.vao || !Matches(mesh, gpu)) Upload(mesh, gpu);
    gpu.lastUsedFrame = frame;
    return &gpu;
}

void MeshCache::Sweep(int64_t frame, int frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With the default 120, a mesh last used in frame 100 is kept in frame 220 and dropped in
        // 221. The key is never dereferenced here, so the mesh itself may be gone already.
        if (frame - it->second.lastUsedFrame > frames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Boxes, platforms and steps are made of faces whose vertices share one normal; round shapes are not.
bool MeshCache::FlatFaced(const Mesh& mesh) {
    const auto& n = mesh.normals();
    // Without one normal per vertex the mesh counts as not flat, which also keeps the indexing
    // below within the normals.
    if (n.size() != mesh.vertices().size()) return false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            // The limit is on the squared length, so normals may differ by up to 0.001.
            const Vector3 a = n[static_cast<std::size_t>(t[i])];
            if ((n[static_cast<std::size_t>(t[i + 1])] - a).sqrMagnitude() > 1e-6f ||
                (n[static_cast<std::size_t>(t[i + 2])] - a).sqrMagnitude() > 1e-6f)
                return false;
        }
    }
    return true;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    const auto& w = mesh.boneWeights();
    const std::size_t count = v.size();
    vertexScratch_.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* o = &vertexScratch_[i * kFloatsPerVertex];
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
        // Missing data is filled in vertex by vertex, so an array shorter than the vertices is
        // completed with defaults.
        const Vector3 normal = i < n.size() ? n[i] : Vector3::up();
        o[3] = normal.x, o[4] = normal.y, o[5] = normal.z;
        const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero();
        o[6] = t.x, o[7] = t.y;
        const Color col = i < c.size() ? c[i] : Color::white();
        o[8] = col.r, o[9] = col.g, o[10] = col.b, o[11] = col.a;
        for (int k = 0; k < 4; ++k) {
            o[12 + k] = i < w.size() ? static_cast<float>(w[i].boneIndex[k]) : 0.0f;
            o[16 + k] = i < w.size() ? w[i].weight[k] : 0.0f;
        }
    }
    indexScratch_.clear();
    gpu.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // Taken before the indices are appended, so first is where this submesh begins: submeshes
        // of 36 and 12 indices become (0, 36) and (36, 12).
        GpuMesh::Range r{static_cast<GLsizei>(indexScratch_.size()), static_cast<GLsizei>(tris.size())};
        for (int idx : tris) indexScratch_.push_back(static_cast<std::uint32_t>(idx));
        gpu.submeshes.push_back(r);
    }
    // Names are generated once; a later upload refills the same buffers.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Bound before the index buffer, because the GL_ELEMENT_ARRAY_BUFFER binding is stored in the
    // vertex array.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
                 vertexScratch_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    Attribute(kAttrPosition, 3, 0);
    Attribute(kAttrNormal, 3, 3);
    Attribute(kAttrUV, 2, 6);
    Attribute(kAttrColor, 4, 8);
    Attribute(kAttrBoneIndices, 4, 12);
    Attribute(kAttrBoneWeights, 4, 16);
    // Unbound so that later index buffer bindings cannot alter this vertex array. A caller must
    // therefore bind the array after Get, not before.
    glBindVertexArray(0);
    gpu.skinned = !w.empty() && !mesh.bindposes().empty();
    // Skinned meshes are excluded, since bones can turn the corners of one face differently.
    gpu.flat = !gpu.skinned && FlatFaced(mesh);
    // These fields must cover everything Matches compares, or the mesh would be uploaded again on
    // each Get.
    gpu.version = mesh.version();
    gpu.vertexData = v.data();
    gpu.vertexCount = mesh.vertexCount();
    gpu.bounds = mesh.bounds();
    gpu.sample = Sample(mesh);
}

}  // namespace loom::gl

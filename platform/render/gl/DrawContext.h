// DrawContext: what a renderer kind's collect and draw functions work with — the GPU caches, the
// shaders, the camera of the pass being drawn and the GL state the renderer tracks between draws.
// The SceneRenderer owns one and runs every kind's functions against it.
//
// Values a draw applies come from the item's material, overridden by its renderer's property block,
// falling back to the shader's defaults ("_Color" white, "_HColor" white, "_SColor" grey 0.6,
// "_RimMin" 0.75, "_RimMax" 1, "_RimColor" white with alpha 0, i.e. no rim). A material float "_Cull"
// chooses the faces drawn: 2 (the default) culls back faces, 1 front faces, 0 none.
//
// Streamed vertices (lines, billboards, a screen's quads) use the mesh cache's layout, 20 floats a
// vertex: position xyz, normal xyz, uv, colour rgba, then unused floats; one vertex array format serves
// meshes and streams alike. Nothing here allocates in a steady frame: lists and scratch keep storage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/gl/internal/MeshCache.h"
#include "platform/render/gl/RendererKind.h"
#include "platform/render/gl/internal/ShaderLibrary.h"
#include "platform/render/gl/internal/TextureCache.h"

namespace loom {
class Mesh;
class Texture;
class MaterialPropertyBlock;
}  // namespace loom

namespace loom::gl {

struct RenderStats {
    int drawCalls = 0;   // glDraw* calls, the sky included
    int triangles = 0;
    int drawn = 0;       // renderers drawn
    int culled = 0;      // renderers outside every view volume
    int faded = 0;       // renderers drawn see-through, standing between the camera and the focus
    int shadowCasters = 0;  // draws into the shadow map (counted in drawCalls too)
};

// The camera of the pass being drawn; in the overlay pass a pixel projection with no eye.
struct PassView {
    Matrix4x4 viewProj;
    Vector3 eye, right, up, forward;
};

class DrawContext {
public:
    static constexpr int kStreamFloatsPerVertex = 20;

    DrawContext();
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Needs a current GL context: compiles the shaders and makes the stream buffer.
    bool Init(std::string& error);

    // --- Collecting ---------------------------------------------------------------------------------
    // The GPU copy of `mesh` for this frame (uploaded or refreshed as needed); null for an empty mesh.
    const GpuMesh* Upload(const Mesh& mesh) { return meshes_.Get(mesh, frame_); }
    // The GPU copy of `texture` for this frame (uploaded or refreshed as needed).
    void Upload(const Texture* texture) { textures_.Get(texture, frame_); }
    // Adds one draw of `material` for `renderer` to the pass being collected. `program` null: the
    // material's shader, in its variant for the draw (skinned when `skinned`, sliced when the draw's
    // "sliceNormal" is set, in the pass's fog mode). A null material or a shader that
    // failed to build adds nothing.
    void Submit(const Renderer& renderer, const Material* material, const GpuMesh* mesh = nullptr,
                int submesh = 0, bool skinned = false, ShaderProgram* program = nullptr);
    ShaderLibrary& shaders() { return shaders_; }
    // The mesh that stands for `mesh` seen from the pass's eye: its far stand-in when the renderer
    // being collected is beyond the stand-in's distance, else `mesh` itself.
    const Mesh& AtDistance(const Mesh& mesh) const;

    // --- Drawing ------------------------------------------------------------------------------------
    const PassView& view() const { return view_; }
    // Makes `p` current and gives it the pass's camera, light and fog (only when it changes).
    void UseProgram(ShaderProgram* p);
    // The item's material and property block (and the defaults) into the current program.
    void ApplyMaterial(const DrawItem& item);
    void ApplyProperties(const ShaderProgram& p, const Material* m, const MaterialPropertyBlock& block);
    // Face culling from the item's "_Cull"; SetCull(0) draws both faces.
    void ApplyCull(const DrawItem& item);
    void SetCull(int mode);
    void SetModel(const ShaderProgram& p, const Matrix4x4& model);
    // A colour or vector property of the item as a draw would apply it (block, material, default).
    Vector4 PropertyValue(const DrawItem& item, int id) const;
    // Draws one index range of an uploaded mesh with the current program.
    void DrawMesh(const GpuMesh& mesh, int submesh);
    // Draws every submesh's triangles in one call (a shape alone, as the shadow map takes it).
    void DrawWholeMesh(const GpuMesh& mesh);
    // Scratch for streamed vertices; kept between frames. StreamFloats(n) makes room for n vertices.
    float* StreamFloats(int vertices);
    // Draws the first `vertices` streamed vertices as `mode` (GL_TRIANGLES, GL_TRIANGLE_STRIP).
    void DrawStream(GLenum mode, int vertices, int triangles);
    RenderStats& stats() { return stats_; }

    // --- A kind's own GL objects --------------------------------------------------------------------
    // State a kind keeps with this context (its own shader, buffers, texture copies): made on first use,
    // destroyed with the context while its GL context is still current.
    struct KindState {
        virtual ~KindState() = default;
    };
    template <class T>
    T& State() {
        for (auto& s : kindStates_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        kindStates_.push_back(std::make_unique<T>());
        return static_cast<T&>(*kindStates_.back());
    }

private:
    friend class SceneRenderer;

    void BeginFrame();
    void BeginPass(RenderPass pass, const PassView& view);
    Vector4 DefaultValue(int id) const;
    // The pass's fog: 0 none (the overlay, or fog off), 1 linear, 2 exponential, 3 exponential squared.
    int FogMode() const;
    bool Sliced(const Material* m, const MaterialPropertyBlock& block) const;
    // "_Cull": 0 both faces, 1 front faces culled, 2 back faces culled (the default).
    int CullMode(const Material* m, const MaterialPropertyBlock& block) const;

    ShaderLibrary shaders_;
    MeshCache meshes_;
    TextureCache textures_;
    std::vector<DrawItem> opaque_, transparent_, overlay_;
    std::vector<Vector4> defaults_;  // by property id
    std::vector<float> stream_;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    ShaderProgram* current_ = nullptr;
    const RendererKind* collecting_ = nullptr;  // the kind whose collect function is running
    float distance_ = 0;                        // and its renderer's squared distance to the eye
    bool fading_ = false;                       // and whether it stands in front of the focus
    bool receiving_ = false;                    // and whether a caster's shadow can fall on it
    bool contact_ = false;                      // and whether it is the ground under the focus's feet
    bool shadowed_ = false;                     // the pass's lit draws may receive the shadow map
    Matrix4x4 shadowTexture_;                   // world to the shadow map's [0, 1] cube
    Vector4 focus_{0, 1e6f, 0, 1};              // the contact shadow: feet and radius (none: far away)
    RenderPass pass_ = RenderPass::Scene;
    int cullMode_ = -1;
    int cullId_ = -1;
    int sliceNormalId_ = -1;
    int mainTexId_ = -1;
    int rimColorId_ = -1;
    int64_t frame_ = 0;
    RenderStats stats_;
    PassView view_;
    std::vector<std::unique_ptr<KindState>> kindStates_;
};

}  // namespace loom::gl

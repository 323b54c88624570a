// SceneRenderer: draws a scene's render model with GLES 3 — the sky, then opaque renderers front to
// back, then transparent ones back to front (blended, no depth writes), then particles as camera-facing
// quads. Each draw takes its values from the material, overridden by the renderer's property block,
// falling back to the shader's defaults ("_Color" white, "_HColor" white, "_SColor" grey 0.6,
// "_RimMin" 0.75, "_RimMax" 1, "_RimColor" white with alpha 0, i.e. no rim).
//
// The toon look takes its two tones from the material: the sun (RenderSettings::sunDirection) gives only
// the direction that separates "_HColor" from "_SColor". A material float "_Cull" chooses the faces
// drawn: 2 (the default) culls back faces, 1 front faces, 0 none (flat quads seen from both sides).
//
// A steady frame allocates nothing: draw lists and scratch buffers keep their storage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/ShaderLibrary.h"
#include "platform/render/gl/TextureCache.h"

namespace loom {
class Camera;
class LineRenderer;
class Material;
class MaterialPropertyBlock;
class Renderer;
class Scene;
}  // namespace loom

namespace loom::gl {

struct RenderStats {
    int drawCalls = 0;   // glDraw* calls, the sky included
    int triangles = 0;
    int drawn = 0;       // renderers drawn
    int culled = 0;      // renderers outside every view volume
};

class SceneRenderer {
public:
    // Needs a current GL context; Init compiles the shaders.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);

    // Draws every enabled camera of `scene`, lowest depth first, into the bound framebuffer of
    // width × height pixels. Without a camera it clears to the fog colour.
    void RenderCameras(const Scene& scene, int width, int height);
    // Draws what one camera sees (its clear, sky and renderers).
    void Render(const Scene& scene, const Camera& camera, int width, int height);

    // Counts of the last RenderCameras or Render.
    const RenderStats& stats() const { return stats_; }
    ShaderLibrary& shaders() { return shaders_; }

private:
    enum class Kind : std::uint8_t { Mesh, Line, Particles, ParticleMeshes };
    struct DrawItem {
        const Renderer* renderer;
        const Material* material;
        ShaderProgram* program;
        const GpuMesh* mesh;   // Kind::Mesh and Kind::ParticleMeshes
        int submesh;
        int queue;
        int order;             // collection order, the last tie-break of sorting
        float distance;        // squared, from the camera to the bounds' centre
        Kind kind;
        bool skinned;
    };

    void BeginFrame();
    void RenderCamera(const Scene& scene, const Camera& camera, int width, int height);
    void Collect(const Scene& scene, const Camera& camera);
    void CollectRenderer(const Renderer& r, Vector3 eye);
    void Sort();
    void DrawSky(const Camera& camera);
    void DrawItems(const std::vector<DrawItem>& items, bool transparent);
    void Draw(const DrawItem& item);
    void DrawLine(const DrawItem& item);
    void DrawBillboards(const DrawItem& item);
    void DrawParticleMeshes(const DrawItem& item);
    Vector4 ColorOf(const DrawItem& item, int id) const;
    void UseProgram(ShaderProgram* p);
    void ApplyProperties(const ShaderProgram& p, const Material* m, const MaterialPropertyBlock& block);
    void ApplyCull(const Material* m, const MaterialPropertyBlock& block);
    void SetModel(const ShaderProgram& p, const Matrix4x4& model);
    bool SetBones(const ShaderProgram& p, const Renderer& r);
    Vector4 DefaultValue(int id) const;

    ShaderLibrary shaders_;
    MeshCache meshes_;
    TextureCache textures_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<Vector4> defaults_;  // by property id
    std::vector<float> boneScratch_;
    std::vector<float> lineScratch_;
    GLuint lineVao_ = 0, lineVbo_ = 0, skyVao_ = 0;
    ShaderProgram* current_ = nullptr;
    int cullMode_ = -1;
    int cullId_ = -1, colorId_ = -1, tintId_ = -1;
    int64_t frame_ = 0;
    RenderStats stats_;

    // Per camera pass.
    Matrix4x4 viewProj_;
    Vector3 eye_, camRight_, camUp_, eyeForward_;
};

}  // namespace loom::gl

// RendererKind: how one kind of renderer (a Renderer subclass) is drawn — the pass it draws in, a
// collect function that turns one renderer into draw items, and a draw function that draws one item.
// Kinds are registered with RendererKinds; the SceneRenderer's core knows none of them.
//
// Passes, in the order a frame draws them:
//   RenderPass::Scene    per camera, after the sky. Each item goes to the opaque list (front to back,
//                        depth written) or the transparent one (back to front, blended, no depth
//                        writes) by its material: render queue >= Material::kTransparentQueue or a
//                        transparent material. The camera's culling mask and view volume apply.
//   RenderPass::Overlay  once per frame, after every camera, over the whole picture: screens' images
//                        and texts. Positions are pixels from the bottom-left corner (the projection is
//                        0..width × 0..height, like Input::mousePosition), blended, no depth test, no
//                        face culling. Items draw by render queue, then Renderer::sortingOrder, then the
//                        order they were collected (creation order of the renderers).
#pragma once

#include <cstdint>

namespace loom {
class Material;
class Renderer;
}  // namespace loom

namespace loom::gl {

class DrawContext;
class ShaderProgram;
struct GpuMesh;
struct RendererKind;

enum class RenderPass : std::uint8_t { Scene, Overlay };

// One draw of one material slot of one renderer.
struct DrawItem {
    const Renderer* renderer;
    const Material* material;
    ShaderProgram* program;
    const GpuMesh* mesh;       // the kind's own choice; null when it draws from a stream
    int submesh;               // the kind's own index (a submesh, a glyph run, ...)
    int queue;                 // the material's render queue
    int order;                 // collection order, the last tie-break of sorting
    float distance;            // squared, from the camera to the bounds' centre (0 in the overlay)
    const RendererKind* kind;
    bool skinned;
};

struct RendererKind {
    // Adds the renderer's draw items with DrawContext::Submit (none when it has nothing to draw: no
    // mesh, no points, no particles). Returns whether it counts as drawn for RenderStats.
    using CollectFn = bool (*)(const Renderer& renderer, DrawContext& context);
    // Draws one item submitted by this kind's collect function.
    using DrawFn = void (*)(const DrawItem& item, DrawContext& context);

    const char* name;  // for messages: "MeshRenderer", "Image", ...
    RenderPass pass;
    CollectFn collect;
    DrawFn draw;
    // Draws one opaque item's shape into the sun's shadow map (positions only, the program is the
    // kind's choice); null: the kind casts no shadow.
    DrawFn drawDepth = nullptr;
};

}  // namespace loom::gl

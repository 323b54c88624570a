// RendererKinds: the registry of renderer kinds, one per Renderer subclass. The SceneRenderer asks it
// how to draw each live renderer; a renderer whose class (and no base class of it) was registered is
// not drawn.
//
// How a module adds a kind: in a GL-side module of its own that stands on this one (platform/<module>/gl,
// declared in platform/CMakeLists.txt), write a collect and a draw function against DrawContext and
// register them once, before the first frame that should show them. A static initialiser in the kind's
// file does it, as components register themselves: programs link our modules whole, so it is kept
// (loom_link_modules in cmake/Loom.cmake); platform/ui/gl/CanvasRendererKind.cpp is one.
//
//     bool CollectImage(const Renderer& r, DrawContext& ctx) { ...; ctx.Submit(r, material); return true; }
//     void DrawImage(const DrawItem& item, DrawContext& ctx) { ctx.UseProgram(item.program); ... }
//     [[maybe_unused]] const bool kRegistered =
//         (RendererKinds::Register<Image>({"Image", RenderPass::Overlay, &CollectImage, &DrawImage}), true);
//
// Registering a class again replaces its kind. The render module's own kinds (MeshRenderer,
// SkinnedMeshRenderer, LineRenderer) are there from the start. A renderer whose exact class has no
// kind is drawn by the kind registered last among its base classes. Looking a kind up allocates only
// the first time a class is seen.
#pragma once

#include <typeindex>
#include <typeinfo>

#include "platform/render/Renderer.h"
#include "platform/render/gl/RendererKind.h"

namespace loom::gl {

class RendererKinds {
public:
    template <class T>
    static void Register(const RendererKind& kind) {
        static_assert(std::is_base_of_v<Renderer, T>, "a renderer kind is registered for a Renderer subclass");
        Register(typeid(T), kind, [](const Renderer& r) { return dynamic_cast<const T*>(&r) != nullptr; });
    }

    // The kind that draws `renderer`, or null when none does.
    static const RendererKind* Find(const Renderer& renderer);

private:
    using Matches = bool (*)(const Renderer&);
    static void Register(std::type_index type, const RendererKind& kind, Matches matches);
};

}  // namespace loom::gl

// The renderer kinds of the render module's own renderers, each in its own file: meshes (MeshRenderer
// with its MeshFilter, SkinnedMeshRenderer posed by its bones) and lines (LineRenderer as a camera-facing
// strip), all in the scene pass. RendererKinds holds them from the start. The modules above the renderer
// keep their kinds themselves: particles in platform/particles/gl, the interface in platform/ui/gl.
#pragma once

#include "platform/render/gl/RendererKind.h"

namespace loom::gl {

const RendererKind& MeshRendererKind();
const RendererKind& SkinnedMeshRendererKind();
const RendererKind& LineRendererKind();

}  // namespace loom::gl

// The renderer kinds the engine draws itself, each in its own file: meshes (MeshRenderer with its
// MeshFilter, SkinnedMeshRenderer posed by its bones), lines (LineRenderer as a camera-facing strip) and
// particles (ParticleSystemRenderer as billboards or as one mesh per particle) draw in the scene pass;
// the interface (Canvas, its laid-out quads) in the overlay pass. RendererKinds holds them from the start.
#pragma once

#include "platform/render/gl/RendererKind.h"

namespace loom::gl {

const RendererKind& MeshRendererKind();
const RendererKind& SkinnedMeshRendererKind();
const RendererKind& LineRendererKind();
const RendererKind& ParticleSystemRendererKind();
const RendererKind& CanvasRendererKind();

}  // namespace loom::gl

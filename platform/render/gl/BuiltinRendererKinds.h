// The renderer kinds the engine draws itself, each in its own file: meshes (MeshRenderer with its
// MeshFilter, SkinnedMeshRenderer posed by its bones), lines (LineRenderer as a camera-facing strip) and
// particles (ParticleSystemRenderer as billboards or as one mesh per particle). All draw in the scene
// pass. RendererKinds holds them from the start.
#pragma once

#include "platform/render/gl/RendererKind.h"

namespace loom::gl {

const RendererKind& MeshRendererKind();
const RendererKind& SkinnedMeshRendererKind();
const RendererKind& LineRendererKind();
const RendererKind& ParticleSystemRendererKind();

}  // namespace loom::gl

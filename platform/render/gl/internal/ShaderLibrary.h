// The game's shaders by name, compiled on first use in the current GL context:
//   "Toon"      the two-tone lit shader of every prop and of the character: lit parts in "_HColor", parts
//               turned from the light in "_SColor" (both times "_Color" and "_MainTex"), a rim band
//               "_RimMin".."_RimMax" in "_RimColor", linear fog; "sliceCentre"/"sliceNormal" cut the
//               object along a plane when sliceNormal is not zero
//   "Unlit"     "_Color" × "_TintColor" × "_MainTex", fogged (glows, signs, the eyes)
//   "Particle"  camera-facing quads: "_TintColor" × "_MainTex" × the particle's colour, not fogged
//   "Skybox"    a vertical gradient around "_TintColor", drawn behind everything; its horizon is exactly
//               "_TintColor", so an object fogged in the same colour melts into the sky
//   "ShadowCaster" positions only, for the sun's depth map
// "Toon" receives the sun's shadow in its shadowed variant and the focus's contact shadow in its contact one; "Toon" and
// "Unlit" have a faded (screen-door) variant for what stands in front of the focus.
// A material naming an unknown shader is drawn with "Toon".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/gl/internal/ShaderProgram.h"

namespace loom::gl {

// The compiled forms of one shader: skinning, slicing and the fog mode are built in, not branched on.
struct ShaderVariant {
    bool skinned = false;  // bone matrices carry the vertices
    bool sliced = false;   // "sliceNormal" is set: the part behind the plane is cut away
    int fogMode = 0;       // 0 none, 1 linear, 2 exponential, 3 exponential squared
    bool shadowed = false; // receives the sun's shadow map
    bool faded = false;    // screen-door see-through
    bool textured = true;  // "Toon": reads "_MainTex" (off: the draw has no texture, white is implied)
    bool rim = true;       // "Toon": draws the rim band (off: "_RimColor" has alpha 0)
    bool contact = false;  // darkens the ground just under the focus's feet
    bool vertexLit = false;  // "Toon": its two tones chosen per vertex (flat faces drawn one side only, no rim)
};

class ShaderLibrary {
public:
    ShaderLibrary() = default;
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // Bones a skinned draw can carry.
    static constexpr int kMaxBones = 32;
    // The sky program draws its grid of cells from the vertex number alone: 4 columns × 24 rows of two
    // triangles (kColumns and kRows in its source).
    static constexpr int kSkyTriangles = 4 * 24 * 2;
    static constexpr int kSources = 5;

    // The program for `name` (or "Toon" when unknown) in the variant asked for, as far as the shader has
    // it (particles are never skinned, only "Toon" is sliced); null only if compiling failed, with the
    // reason in lastError(). Finding a program that has been built allocates nothing.
    ShaderProgram* Get(std::string_view name, ShaderVariant variant = {});
    const std::string& lastError() const { return lastError_; }
    // Compiles every shader now (start-up), so a broken one is reported before the first frame.
    bool BuildAll(std::string& error);

    static bool Knows(std::string_view name);

private:
    struct Slot {
        std::unique_ptr<ShaderProgram> program;
        bool failed = false;
    };
    static constexpr int kVariants = 1024;  // vertex-lit × contact × skinned × sliced × shadowed × faded × textured × rim × 4 fogs
    std::array<std::array<Slot, kVariants>, kSources> slots_;
    std::string lastError_;
};

}  // namespace loom::gl

// The game's shaders by name, compiled on first use in the current GL context:
//   "Toon"      the two-tone lit shader of every prop and of the character: lit parts in "_HColor", parts
//               turned from the light in "_SColor" (both times "_Color" and "_MainTex"), a rim band
//               "_RimMin".."_RimMax" in "_RimColor", linear fog; "sliceCentre"/"sliceNormal" cut the
//               object along a plane when sliceNormal is not zero
//   "Unlit"     "_Color" × "_TintColor" × "_MainTex", fogged (glows, signs, the eyes)
//   "Particle"  camera-facing quads: "_TintColor" × "_MainTex" × the particle's colour, not fogged
//   "Skybox"    a vertical gradient around "_TintColor", drawn behind everything; its horizon is exactly
//               "_TintColor", so an object fogged in the same colour melts into the sky
// A material naming an unknown shader is drawn with "Toon".
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/gl/internal/ShaderProgram.h"

namespace loom::gl {

class ShaderLibrary {
public:
    ShaderLibrary() = default;
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // Bones a skinned draw can carry.
    static constexpr int kMaxBones = 32;

    // The program for `name` (or "Toon" when unknown), in its skinning variant when `skinned` and the
    // shader has one; null only if compiling failed, with the reason in lastError().
    ShaderProgram* Get(std::string_view name, bool skinned = false);
    const std::string& lastError() const { return lastError_; }
    // Compiles every shader now (start-up), so a broken one is reported before the first frame.
    bool BuildAll(std::string& error);

    static bool Knows(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> programs_, skinnedPrograms_;
    std::set<std::string> failed_;
    std::string lastError_;
};

}  // namespace loom::gl

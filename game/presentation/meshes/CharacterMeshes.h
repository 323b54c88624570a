// CharacterMeshes: the stylised figure, made in code, in parts that a character template hangs on its
// bones (each part's origin is its joint), plus the whole figure in one piece for spectators. World
// units; the figure faces +z, stands on y = 0 and is about 2.2 tall. Joint positions in the figure:
//   hips (0, 1.0, 0): "CharacterTorso", "CharacterDress"      legs (±0.13, 1.0, 0): "CharacterLeg"
//   shoulders (±0.25, 1.56, 0): "CharacterArm"                neck top (0, 1.68, 0): "CharacterHead",
//                                                                                   "CharacterHair"
// Submeshes (material slots):
//   CharacterTorso  0 skin (neck), 1 leotard         CharacterLeg   0 skin, 1 shoe
//   CharacterArm    0 skin                            CharacterHead  0 skin, 1 eyes and mouth
//   CharacterHair   0 hair (uv for the hair textures)
//   CharacterDress  0 bodice, 1 waist band and hem (the half-saturated slot), 2 skirt
//   DressQuad       0 cloth: a 1 × 1 sheet in x–y centred on its origin, gently waved; draw it with
//                   "_Cull" 0 so both faces show
//   Character       the whole figure standing: 0 skin, 1 leotard and shoes, 2 hair, 3 eyes
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class MeshBuilder;

class CharacterMeshes {
public:
    static constexpr float kHipHeight = 1.0f;
    static constexpr float kLegSpacing = 0.13f;
    static constexpr float kShoulderHeight = 1.56f;
    static constexpr float kShoulderSpacing = 0.25f;
    static constexpr float kNeckTop = 1.68f;

    static std::unique_ptr<loom::Mesh> Torso();
    static std::unique_ptr<loom::Mesh> Leg();
    static std::unique_ptr<loom::Mesh> Arm();
    static std::unique_ptr<loom::Mesh> Head();
    static std::unique_ptr<loom::Mesh> Hair();
    static std::unique_ptr<loom::Mesh> Dress();
    static std::unique_ptr<loom::Mesh> DressQuad();
    static std::unique_ptr<loom::Mesh> Figure();

private:
    // Each part into `b`, relative to `at` (the joint's place), with the given submeshes.
    static void AddTorso(MeshBuilder& b, const loom::Matrix4x4& at, int skin, int leotard);
    static void AddLeg(MeshBuilder& b, const loom::Matrix4x4& at, int skin, int shoe);
    static void AddArm(MeshBuilder& b, const loom::Matrix4x4& at, int skin);
    static void AddHead(MeshBuilder& b, const loom::Matrix4x4& at, int skin, int eyes);
    static void AddHair(MeshBuilder& b, const loom::Matrix4x4& at, int hair);
};

}  // namespace loomline

// CharacterMeshes: the stylised figure, made in code: one skinned body on a thirteen-joint skeleton (the
// player and the spectators share it, each with its own materials), and the dress quad. World units;
// the figure faces +z, stands on y = 0 and is about 2.2 tall.
//
// The Mouth joint carries only the mouth: scaling it in y bends the smile flat or into a frown (see
// FaceExpression).
// "CharacterBody" submeshes (material slots): 0 skin, 1 leotard (a spectator's outfit), 2 shoes,
// 3 hair (uv for the hair textures: u around the head, v up the strands), 4 eyes, brows and mouth.
// Its bone weights name the joints of Skeleton() by index, and its bindposes put each joint at its rest
// place; the joints have no rest rotation, the arms hang straight down and the clips pose them.
// "CharacterBodyFar": the same body in fewer triangles (the eyes its only face), drawn in its place from
// farther than kFarDistance.
// "DressQuad": a 1 × 1 sheet in x–y centred on its origin, gently waved; draw it with "_Cull" 0.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/meshes/MeshBuilder.h"

#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace loomline {

class CharacterMeshes {
public:
    struct Joint {
        const char* name;
        int parent;               // index in Skeleton(), -1 for the root
        loom::Vector3 position;   // rest place in the figure's space
    };
    enum Bone { Hips, Spine, Neck, Head, UpperArmL, LowerArmL, UpperArmR, LowerArmR, UpperLegL, LowerLegL,
                UpperLegR, LowerLegR, Mouth, kBoneCount };
    enum Slot { kSkin, kLeotard, kShoes, kHair, kFace, kSlotCount };

    static const std::array<Joint, kBoneCount>& Skeleton();
    // A joint's path below the model object ("Hips/Spine/UpperArmL"), as templates and clips name it.
    static std::string PathOf(int bone);

    // Farther from the camera than this, a body is drawn as "CharacterBodyFar" (world units; a head is
    // then about 20 pixels tall in the portrait play view).
    static constexpr float kFarDistance = 20.0f;

    static std::unique_ptr<loom::Mesh> Body();
    static std::unique_ptr<loom::Mesh> BodyFar();
    static std::unique_ptr<loom::Mesh> DressQuad();

private:
    // Segments around each kind of part; `fine` adds the face's small features and bevelled shoes.
    struct Detail {
        bool fine;
        int torso, limb, head, small, hair;
    };
    static std::unique_ptr<loom::Mesh> Build(const std::string& name, const Detail& d);
    static void AddTorso(MeshBuilder& b, const Detail& d);
    static void AddLimb(MeshBuilder& b, int upper, int lower, float bendHalf,
                        const std::vector<MeshBuilder::ProfilePoint>& profile, const Detail& d);
    static void AddLeg(MeshBuilder& b, float side, const Detail& d);
    static void AddArm(MeshBuilder& b, float side, const Detail& d);
    static void AddHead(MeshBuilder& b, const Detail& d);
    static void AddHair(MeshBuilder& b, const Detail& d);
};

}  // namespace loomline

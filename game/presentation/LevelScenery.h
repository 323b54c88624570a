// LevelScenery: the world round the track, dressed for the level's colour theme. Every time a level is
// built it gives the track pieces a trim along both edges, stands scenery of the theme's kind beside and
// under the track (pillars, spools, needles, buttons or clouds), and recolours the shared track, hazard
// and door-frame materials in the theme's colours; far below, a ground plane in the theme's ground
// colour follows the camera and melts into the fog. Hazards keep to one dark, greyed colour family
// that no yarn colour uses, so an obstacle never reads as yarn.
//
// Single component in the game scene. It places scenery from its own generator seeded by the level
// number, never from the game's, so the levels play exactly as they would without it. What it builds
// goes under the level's holder and is cleared with the level.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color32.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Material;
class MeshRenderer;
class Transform;
}  // namespace loom

namespace loomline {

class LevelController;

enum class SceneryKind { Pillars, Spools, Needles, Buttons, Clouds };

// One theme's world (LevelScenery's table, by the theme's index).
struct SceneryStyle {
    SceneryKind kind = SceneryKind::Pillars;
    loom::Color32 ground{200, 220, 240, 255};
    loom::Color32 prop{255, 255, 255, 255};
    loom::Color32 accent{255, 255, 255, 255};
    loom::Color32 track{233, 228, 240, 255};
    loom::Color32 trackShade{184, 176, 200, 255};
    loom::Color32 trim{255, 255, 255, 255};
    loom::Color32 hazard{62, 64, 82, 255};
    loom::Color32 frame{43, 45, 66, 255};
};

class LevelScenery : public loom::Component {
public:
    static constexpr float kGroundDepth = 58.0f;  // world units of the ground under the track's lowest top
    static constexpr float kSpacing = 11.0f;      // world units along the track between scenery pieces
    static constexpr float kTrimWidth = 0.4f;     // world units across an edge trim
    static constexpr float kTrimDepth = 1.1f;     // and the most it reaches down the piece's side

    // Scene data.
    std::vector<SceneryStyle> styles;
    loom::Material* trackMaterial = nullptr;     // shared: recoloured per theme
    loom::Material* obstacleMaterial = nullptr;  // shared: the standing obstacles
    loom::Material* moverMaterial = nullptr;     // shared: the moving ones
    loom::Material* frameMaterial = nullptr;     // shared: the doors' frames
    loom::Material* sceneryMaterial = nullptr;   // the scenery's and the trims' (coloured per renderer)
    loom::Ref<loom::Transform> ground;           // the plane far below

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnLevelSpawned();

    const SceneryStyle* style() const { return style_; }
    // Whether a renderer of a level is a piece of the track she walks on (these get the edge trims).
    static bool IsTrackPiece(const loom::MeshRenderer& r);

private:
    const SceneryStyle* ChooseStyle() const;
    void Recolour(const SceneryStyle& s) const;
    void TrimTrack(loom::Transform& holder, const SceneryStyle& s);
    void StandScenery(loom::Transform& holder, const SceneryStyle& s);
    void AddPiece(loom::Transform& holder, const SceneryStyle& s, loom::Vector3 base, float height, bool left);
    loom::Transform* AddPart(loom::Transform& parent, const char* mesh, loom::Vector3 position, loom::Vector3 scale,
                             loom::Color32 colour, loom::Vector3 euler = {}, bool local = false);
    static float HalfWidth(SceneryKind kind);
    float Next();  // the scenery's own generator: [0, 1)

    loom::Ref<LevelController> hub_;
    const SceneryStyle* style_ = nullptr;
    std::vector<loom::Bounds> track_;  // the track pieces' boxes of the level being dressed
    float groundY_ = -60.0f;
    unsigned int seed_ = 1;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

// TinyLevelEditor: the level editing tool. Lays walk platforms in a straight line along +z under a fresh
// root "Level", raises and lowers the newest one in steps of 30 units, and places props (yarn balls with
// a random cloth colour, static obstacles, diamonds, road-stair pieces) where the mouse points on
// surfaces of the layer "SpawnLayer". The last ctrlZSaveAmount placements can be undone. It takes the
// camera over from the follower: the wheel sets its height, a right-button drag moves it along the track.
//
// A help line under the counters names the brush and the keys.
//
// Keys: 1 lays a platform, 2 removes the newest, 3-6 choose the brush, keypad +/- move the newest
// platform, Z undoes the last placement, S saves the track as a level template (LevelTemplateSaver).
// The mouse is read only on the editor platform; on a phone the keys and the wheel still are.
//
// Single instance (TinyLevelEditor::Instance, set in Awake).
#pragma once

#include <string>
#include <vector>

#include "game/level/editor/SpawnBrush.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/physics/RaycastHit.h"

namespace loom {
class GameObject;
class Transform;
class UIText;
}  // namespace loom

namespace loomline {

class TinyLevelEditor : public loom::Component {
public:
    static inline TinyLevelEditor* Instance = nullptr;

    static constexpr float startPlatformPosZ = 24.1752f;
    static constexpr float walkPlatformZLength = 12.0f;
    static constexpr float yDifference = -30.0f;
    static constexpr float ballOfRopeYDifference = 0.75f;
    static constexpr float kPlatformY = -2.13f;
    static constexpr float kRayLength = 5000.0f;
    static inline const std::vector<std::string> spawnableLayerNames{"SpawnLayer"};

    // Scene data.
    float moveSpeed = 5.0f;
    loom::Ref<loom::GameObject> platformTemplate;
    loom::Ref<loom::GameObject> ballOfRopeTemplate;
    loom::Ref<loom::GameObject> obstacleTemplate;  // Obstacle brush
    loom::Ref<loom::GameObject> diamondTemplate;   // Diamond brush
    loom::Ref<loom::GameObject> stairTemplate;     // Stair brush
    loom::Ref<loom::GameObject> startPlatformTemplate;  // saved: the ground the character starts on
    loom::Ref<loom::GameObject> endMarkerTemplate;      // saved: the end marker after the last platform
    int ctrlZSaveAmount = 10;
    loom::Ref<loom::GameObject> helpLineTemplate;  // the help line, cloned onto the game's canvas "UI"

    // A level template to go on editing (set by the program, --level): its track is cloned under "Level"
    // on the first frame, without the start ground, fall zones and end marker a save adds again.
    loom::Ref<loom::GameObject> openedTemplate;
    // Where S saves the track as a level template ("" : nowhere); set by the program (--save-to).
    std::string saveToPath;
    // Raised after each save with the file and whether it was written; the program then checks it.
    static inline loom::Event<std::string, bool> OnTrackSaved;

    // State.
    loom::Ref<loom::Transform> levelTranform;
    loom::Ref<loom::GameObject> camObj;
    loom::Ref<loom::UIText> helpLine;
    std::vector<loom::Ref<loom::GameObject>> spawnedPlatformsList;
    std::vector<loom::Ref<loom::GameObject>> ctrlZObjectsList;
    SpawnBrush choosenProp = SpawnBrush::NONE;
    loom::Vector2 startPos;
    loom::RaycastHit hit;
    unsigned spawnableLayer = 0;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SpawnPlatform();
    void RemoveLastPlatform();
    void MoveLastPlatform(bool isUpwards);
    void SpawnProp();
    void AddToCtrlZList(loom::GameObject* obj);
    void RemoveLastSpawnedObject();
    void TouchStarted(int button);
    void Touching(int button);
    // The laid-out track as a level template at saveToPath; false (with one log line) when not saved.
    bool SaveTrack();

private:
    void ReadMouse();
    void ReadKeys();
    loom::GameObject* NewestPlatform() const;
    loom::GameObject* BrushTemplate() const;
    void ShowHelpLine();
    void OpenTemplate(const loom::GameObject& level);
    const loom::GameObject& FreshSource(const loom::GameObject& original) const;
    void UpdateHelpLine();
    SpawnBrush shownBrush_ = SpawnBrush::NONE;
};

}  // namespace loomline

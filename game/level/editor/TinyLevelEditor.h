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
// The editor starts on an empty track: it builds the game's levels itself (it is the LevelBuilder while
// it lives), and while editing it builds none, so no shipped level lies over the track and no character
// waits to be started; the game's touch input is off, so a click places a prop and never starts a run.
//
// Trying the track: P plays the track from its start by hand (with --bot, or B, the bot plays it). The
// track is written as a level template in memory, exactly as S writes it, and the level spawner builds
// it as it builds the game's levels, with the real character, camera follower and rules. Meanwhile the
// editor's own objects wait, inactive; when the run has ended (and its end has been in view a moment),
// or at a second P, the editing goes on where it was: the same platforms and props, undo list, brush
// and camera.
//
// Single instance (TinyLevelEditor::Instance, set in Awake).
#pragma once

#include <string>
#include <vector>

#include "game/flow/LevelBuilder.h"
#include "game/level/editor/LevelTemplateSaver.h"
#include "game/level/editor/SpawnBrush.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscription.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace loom {
class GameObject;
class Transform;
class UIText;
}  // namespace loom

namespace loomline {

class InputController;

class TinyLevelEditor : public loom::Component, public LevelBuilder {
public:
    static inline loom::PerContext<TinyLevelEditor*> Instance;

    static constexpr float startPlatformPosZ = 24.1752f;
    static constexpr float walkPlatformZLength = 12.0f;
    static constexpr float yDifference = -30.0f;
    static constexpr float ballOfRopeYDifference = 0.75f;
    static constexpr float kPlatformY = -2.13f;
    static constexpr float kRayLength = 5000.0f;
    static inline const std::vector<std::string> spawnableLayerNames{"SpawnLayer"};
    // Where the camera looks from while editing starts: above the start, down onto the first platforms
    // (the run's camera, low behind the character, sees them only far off at the top of the screen).
    static constexpr loom::Vector3 kEditCameraPosition{0.0f, 14.0f, 10.0f};
    static constexpr loom::Vector3 kEditCameraEuler{45.0f, 0.0f, 0.0f};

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
    static inline loom::PerContext<loom::Event<std::string, bool>> OnTrackSaved;
    // Whether P hands the run to the bot as B does (set by the program, --bot).
    bool botPlaysTrials = false;
    // Seconds the end of a tried run stays in view before the editing goes on.
    float backToEditingAfter = 2.5f;
    // A tried run begins (true: the bot plays it) and ends; the program hands the bot the finger.
    static inline loom::PerContext<loom::Event<bool>> OnTrialStarted;
    static inline loom::PerContext<loom::Event<>> OnTrialEnded;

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
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // LevelBuilder: the track being tried, else nothing.
    void SpawnLevel() override;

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
    // P and B: plays the track from its start; false (with one log line) when it cannot be built.
    bool TryTrack(bool withBot);
    // The tried run is left (or has ended): the track is editable again, as it was.
    void BackToEditing();
    bool trying() const { return trying_; }
    // The level template the track was last tried from (kept until the next try).
    const loom::GameObject* trialTemplate() const { return trialTemplate_.get(); }

private:
    void ReadMouse();
    void ReadKeys();
    loom::GameObject* NewestPlatform() const;
    loom::GameObject* BrushTemplate() const;
    void ShowHelpLine();
    void OpenTemplate(const loom::GameObject& level);
    static void KeepYarnColor(const loom::GameObject& original, loom::GameObject& copy);
    const loom::GameObject& FreshSource(const loom::GameObject& original) const;
    void UpdateHelpLine();
    void OnFinishGame(bool bWin);
    loom::Coroutine WaitThenBackToEditing();
    void SetGameInput(bool on);
    void DropTrialTemplate();
    LevelSaveTemplates SaveTemplates() const;

    SpawnBrush shownBrush_ = SpawnBrush::NONE;
    loom::Subscription finishGame_;            // the end of a run, while enabled
    loom::Ref<InputController> gameInput_;     // the game's touch input, off while editing
    bool trying_ = false;
    // The tried track's template, in the hidden template scene: kept after the run, whose clones name
    // it until they are gone at the end of that frame, and dropped at the next try.
    loom::Ref<loom::GameObject> trialTemplate_;
    loom::CoroutineHandle backRoutine_;
    loom::Vector3 editCameraPosition_;
    loom::Quaternion editCameraRotation_;
};

}  // namespace loomline

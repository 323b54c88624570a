// The level editing tool and the debug keys in the real game scene, headless, driven by input scripts
// (keys and mouse) as a designer would use them, and through the tool's operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/AirBallOfRopesColorSetter.h"
#include "game/level/editor/TinyLevelEditor.h"
#include "game/player/InputController.h"
#include "game/player/PlayerController.h"
#include "game/presentation/CamFollower.h"
#include "game/profile/PlayerStatsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIText.h"
#include "tests/support/GameRun.h"

namespace loomline {
namespace {

using testing::QuietAnalytics;
using testing::QuietGameSession;
using testing::QuietHaptics;

// One input source for the whole run that plays one script after another.
class Scripts final : public loom::EngineSystem {
public:
    void Next(const std::string& text) { script_.emplace(loom::ScriptedInput::FromText(text, "editor-test")); }
    std::int64_t frames() const { return script_ ? script_->script().frameCount() : 0; }
    void PollInput() override {
        if (script_) script_->PollInput();
    }

private:
    std::optional<loom::ScriptedInput> script_;
};

// The game scene in the editor, with the tool's object as the --editor shape adds it.
class EditorRun {
public:
    explicit EditorRun(loom::RuntimePlatform platform = loom::RuntimePlatform::Editor) {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::Log::SetRecording(true);
        session_ = QuietGameSession(haptics_, analytics_, platform);
        session_->scene().Instantiate(*loom::AssetDatabase::Main().LoadTemplate("prefabs/level/LevelEditor.json"));
        session_->AddSystem(&input_);
        for (int f = 0; f < 5; ++f) session_->Frame();  // the level is built, the tool has set up
    }
    ~EditorRun() {
        session_.reset();
        loom::Log::SetRecording(false);
    }

    // Plays the script to its end, then a few quiet frames for destroys to take effect.
    void Play(const std::string& script) {
        input_.Next(script);
        for (std::int64_t f = 0; f < input_.frames() + 3; ++f) session_->Frame();
    }

    TinyLevelEditor& editor() { return *TinyLevelEditor::Instance; }
    GameSession& session() { return *session_; }

private:
    QuietHaptics haptics_;
    QuietAnalytics analytics_;
    Scripts input_;  // outlives the session, which runs it until it quits
    std::unique_ptr<GameSession> session_;
};

std::string Press(const std::string& key, int times = 1) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "key down " + key + "\nkey up " + key + "\n";
    return s;
}

// A left click in the middle of the screen, where the editing camera looks down onto the first platform.
std::string Click(int times = 1) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "mouse down left 270 480\nmouse up left 270 480\n";
    return s;
}

// A tap, which starts a run of the track being tried.
const std::string kTap = "touch 0 began 270 300\ntouch 0 ended 270 300\n- *10\n";

int CountLines(const std::string& text) {
    const auto& lines = loom::Log::Record();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
}

std::vector<float> PlatformHeights(TinyLevelEditor& editor) {
    std::vector<float> ys;
    for (const auto& p : editor.spawnedPlatformsList) ys.push_back(p->transform()->position().y);
    return ys;
}

TEST(TinyLevelEditor, SetsUpUnderAFreshLevelRootAndTakesTheCameraFromTheFollower) {
    EditorRun run;
    TinyLevelEditor& editor = run.editor();
    ASSERT_NE(editor.levelTranform.get(), nullptr);
    EXPECT_EQ(editor.levelTranform->gameObject()->name(), "Level");
    EXPECT_EQ(editor.levelTranform->parent(), nullptr);
    EXPECT_EQ(CamFollower::Instance, nullptr);
    EXPECT_EQ(editor.camObj.get(), loom::Camera::main()->gameObject());
    EXPECT_EQ(editor.choosenProp, SpawnBrush::NONE);
    EXPECT_EQ(editor.spawnableLayer, 1u << loom::LayerMask::NameToLayer("SpawnLayer"));
}

TEST(TinyLevelEditor, ThreePressesOfOneLayPlatformsInALine) {
    EditorRun run;
    run.Play(Press("Alpha1", 3));
    TinyLevelEditor& editor = run.editor();
    ASSERT_EQ(editor.spawnedPlatformsList.size(), 3u);
    const float zs[] = {24.1752f, 36.1752f, 48.1752f};
    for (std::size_t i = 0; i < 3; ++i) {
        const loom::Transform* t = editor.spawnedPlatformsList[i]->transform();
        EXPECT_NEAR(t->position().z, zs[i], 1e-4f) << i;
        EXPECT_NEAR(t->position().y, -2.13f, 1e-4f) << i;
        EXPECT_NEAR(t->position().x, 0.0f, 1e-4f) << i;
        EXPECT_EQ(t->parent(), editor.levelTranform.get()) << i;
        EXPECT_EQ(t->gameObject()->layer(), loom::LayerMask::NameToLayer("SpawnLayer")) << i;
    }
    // 2 takes the newest away again.
    loom::Ref<loom::GameObject> newest = editor.spawnedPlatformsList.back();
    run.Play(Press("Alpha2"));
    EXPECT_EQ(editor.spawnedPlatformsList.size(), 2u);
    EXPECT_EQ(newest.get(), nullptr);
}

TEST(TinyLevelEditor, KeypadMovesTheNewestPlatformNoHigherThanItsPredecessor) {
    struct Case {
        std::string keys;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {Press("Alpha1", 2) + Press("KeypadMinus", 2), {-2.13f, -62.13f}},
        {Press("Alpha1", 2) + Press("KeypadMinus", 2) + Press("KeypadPlus", 1), {-2.13f, -32.13f}},
        {Press("Alpha1", 2) + Press("KeypadMinus", 2) + Press("KeypadPlus", 2), {-2.13f, -2.13f}},
        {Press("Alpha1", 2) + Press("KeypadMinus", 2) + Press("KeypadPlus", 3), {-2.13f, -2.13f}},
        {Press("Alpha1", 1) + Press("KeypadPlus", 1), {-2.13f}},  // nothing to be higher than
        {Press("KeypadMinus", 1) + Press("KeypadPlus", 1), {}},   // no platform at all
    };
    for (const Case& c : cases) {
        EditorRun run;
        run.Play(c.keys);
        const std::vector<float> ys = PlatformHeights(run.editor());
        ASSERT_EQ(ys.size(), c.heights.size()) << c.keys;
        for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.heights[i], 1e-3f) << c.keys;
    }
}

TEST(TinyLevelEditor, ElevenBallsAndElevenUndosLeaveTheFirstBall) {
    EditorRun run;
    run.Play(Press("Alpha1") + Press("Alpha3") + Click());
    TinyLevelEditor& editor = run.editor();
    ASSERT_EQ(editor.ctrlZObjectsList.size(), 1u) << "the click should hit a surface of the track";
    const loom::Ref<loom::GameObject> first = editor.ctrlZObjectsList.front();
    run.Play(Click(10));
    EXPECT_EQ(CountLines("HAPŞU"), 11);
    ASSERT_EQ(editor.ctrlZObjectsList.size(), 10u);
    EXPECT_NE(editor.ctrlZObjectsList.front().get(), first.get());
    const std::vector<loom::Ref<loom::GameObject>> rest = editor.ctrlZObjectsList;
    run.Play(Press("Z", 11));
    EXPECT_TRUE(editor.ctrlZObjectsList.empty());
    for (const auto& ball : rest) EXPECT_EQ(ball.get(), nullptr);
    ASSERT_NE(first.get(), nullptr);
    // A ball floats above the surface it was placed on, coloured with one of the cloth colours.
    const loom::Transform* surface = first->transform()->parent();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->gameObject()->layer(), loom::LayerMask::NameToLayer("SpawnLayer"));
    const loom::Renderer* renderer = first->GetComponentInChildren<loom::Renderer>();
    ASSERT_NE(renderer, nullptr);
    const loom::Color color = renderer->propertyBlock().GetColor(loom::Material::ColorId());
    const auto& palette = LevelManager::Instance->clothColors;
    EXPECT_TRUE(std::any_of(palette.begin(), palette.end(), [&](loom::Color32 c) {
        const loom::Color p(c);
        return std::abs(p.r - color.r) < 1e-4f && std::abs(p.g - color.g) < 1e-4f && std::abs(p.b - color.b) < 1e-4f;
    }));
}

// The brushes the tool adds beyond yarn: each click logs "BOM", a hit "HAPŞU", and the prop stands on
// the point hit, under the object hit, and can be undone.
TEST(TinyLevelEditor, OtherBrushesPlaceTheirPropOnTheSurfaceHit) {
    struct Case {
        const char* key;
        SpawnBrush brush;
        const char* prop;
        const char* helpLine;  // how the help line starts
    };
    const Case cases[] = {
        {"Alpha4", SpawnBrush::Obstacle, "ObstacleBlock", "BRUSH: OBSTACLE"},
        {"Alpha5", SpawnBrush::Diamond, "Diamond", "BRUSH: DIAMOND"},
        {"Alpha6", SpawnBrush::Stair, "RoadStairs4", "BRUSH: STAIR"},
    };
    for (const Case& c : cases) {
        EditorRun run;
        run.Play(Press("Alpha1") + Press(c.key) + Click());
        TinyLevelEditor& editor = run.editor();
        EXPECT_EQ(editor.choosenProp, c.brush) << c.key;
        ASSERT_NE(editor.helpLine.get(), nullptr);
        EXPECT_EQ(editor.helpLine->text.rfind(c.helpLine, 0), 0u) << editor.helpLine->text;
        EXPECT_EQ(CountLines("BOM"), 1) << c.key;
        EXPECT_EQ(CountLines("HAPŞU"), 1) << c.key;
        ASSERT_EQ(editor.ctrlZObjectsList.size(), 1u) << c.key;
        const loom::GameObject* prop = editor.ctrlZObjectsList.back().get();
        ASSERT_NE(prop, nullptr) << c.key;
        EXPECT_EQ(prop->name(), c.prop);
        EXPECT_EQ(prop->transform()->parent(), editor.hit.transform.get()) << c.key;
        EXPECT_NEAR(loom::Vector3::Distance(prop->transform()->position(), editor.hit.point), 0.0f, 1e-3f) << c.key;
        loom::Ref<loom::GameObject> placed = editor.ctrlZObjectsList.back();
        run.Play(Press("Z"));
        EXPECT_EQ(placed.get(), nullptr) << c.key;
    }
}

TEST(TinyLevelEditor, AClickThatHitsNothingOrHasNoBrushPlacesNothing) {
    struct Case {
        std::string script;
        int boms;
    };
    const Case cases[] = {
        {Press("Alpha3") + "mouse down left 270 955\nmouse up left 270 955\n", 1},  // the sky
        {Press("Alpha1") + Click(), 0},                                             // no brush after 1
    };
    for (const Case& c : cases) {
        EditorRun run;
        run.Play(c.script);
        EXPECT_EQ(CountLines("BOM"), c.boms) << c.script;
        EXPECT_EQ(CountLines("HAPŞU"), 0) << c.script;
        EXPECT_TRUE(run.editor().ctrlZObjectsList.empty()) << c.script;
    }
}

TEST(TinyLevelEditor, WheelSetsTheCameraHeightAndARightDragMovesItAlongTheTrack) {
    EditorRun run;
    loom::Transform* cam = run.editor().camObj->transform();
    const loom::Vector3 before = cam->position();
    run.Play("mouse scroll 0 2\n");
    EXPECT_NEAR(cam->position().y, before.y + 2 * 5.0f, 1e-3f);
    EXPECT_NEAR(cam->position().z, before.z, 1e-3f);
    run.Play("mouse down right 270 300\nmouse move 270 400\nmouse move 270 340\nmouse up right 270 340\n");
    EXPECT_NEAR(cam->position().z, before.z + 40 * 5.0f / 100.0f, 1e-3f);
    EXPECT_NEAR(cam->position().y, before.y + 2 * 5.0f, 1e-3f);
}

TEST(TinyLevelEditor, OnAPhoneTheMouseIsNotReadButTheKeysAre) {
    EditorRun run(loom::RuntimePlatform::Android);
    run.Play(Press("Alpha1") + Press("Alpha3") + Click());
    EXPECT_EQ(run.editor().spawnedPlatformsList.size(), 1u);
    EXPECT_EQ(CountLines("BOM"), 0);
    EXPECT_TRUE(run.editor().ctrlZObjectsList.empty());
}

// L fails the running level (the run finishes at once); W completes it (the run goes on to the finish
// steps); Y marks the current level as finished. In the editor the running level is a run of the track
// being tried: while the track is laid out there is none, and L and W do nothing.
TEST(LevelDebugger, KeysEndTheLevelOrMarkItFinished) {
    const std::string failed = "<color='purple'>LevelEventsManager OnLevelFailed</color>";
    const std::string completed = "<color='purple'>LevelEventsManager OnLevelCompleted</color>";
    struct Case {
        const char* key;
        bool trying;          // a run of the track is tried when the key goes down
        const char* line;     // "" for none
        bool playing;         // after the key
        bool marksFinished;
    };
    const Case cases[] = {
        {"L", true, failed.c_str(), false, false},
        {"W", true, completed.c_str(), true, false},
        {"Y", true, "", true, true},
        {"L", false, "", true, false},
        {"W", false, "", true, false},
        {"Y", false, "", true, true},
    };
    for (const Case& c : cases) {
        EditorRun run;
        const int level = LevelManager::Instance->datas->nLevelNumber;
        if (c.trying) {
            run.Play(Press("Alpha1") + Press("P") + kTap);
            ASSERT_TRUE(GameMotor::Instance->IsPlaying()) << c.key;
            ASSERT_TRUE(run.editor().trying()) << c.key;
        }
        run.Play(Press(c.key));
        const std::string trial = std::string(c.key) + (c.trying ? " in a tried run" : " while editing");
        EXPECT_EQ(CountLines(failed), std::string(c.line) == failed ? 1 : 0) << trial;
        EXPECT_EQ(CountLines(completed), std::string(c.line) == completed ? 1 : 0) << trial;
        EXPECT_EQ(GameMotor::Instance->IsPlaying(), c.playing) << trial;
        EXPECT_EQ(PlayerStatsManager::GetLastFinishedLevel(), c.marksFinished ? level : 0) << trial;
        EXPECT_EQ(PlayerStatsManager::GetMaxFinishedLevel(), c.marksFinished ? level : 0) << trial;
    }
}

// ---- an empty track, and trying it -----------------------------------------------------------------

const loom::Transform* LevelInPlay() {
    for (const loom::Transform* t : LevelManager::Instance->trLevelEnvironmentHolder->children())
        if (!t->gameObject()->IsBeingDestroyed()) return t;
    return nullptr;
}

std::vector<loom::Vector3> PlatformPositions(const std::vector<loom::Ref<loom::GameObject>>& platforms) {
    std::vector<loom::Vector3> at;
    for (const auto& p : platforms) at.push_back(p->transform()->position());
    return at;
}

// The editor builds no level of the game's: nothing lies where the track goes, no character waits for a
// touch, and neither a click nor a touch starts a run.
TEST(TinyLevelEditor, StartsOnAnEmptyTrackWhereAClickStartsNoRun) {
    EditorRun run;
    EXPECT_EQ(LevelInPlay(), nullptr);
    EXPECT_EQ(PlayerController::Instance, nullptr);
    run.Play(Press("Alpha3") + Click() + kTap);
    EXPECT_EQ(CountLines("BOM"), 2);  // the tap's finger is the mouse too
    EXPECT_EQ(CountLines("HAPŞU"), 0);
    EXPECT_EQ(CountLines("<color='blue'>Vantor -> LevelStarted</color>"), 0);
    const InputController* input = run.session().scene().FindObjectOfType<InputController>(true);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->isGameStarted);
    run.Play(Press("Alpha1") + Press("Alpha3") + Click());
    ASSERT_EQ(run.editor().ctrlZObjectsList.size(), 1u);
    EXPECT_EQ(run.editor().ctrlZObjectsList.front()->transform()->parent(),
              run.editor().spawnedPlatformsList.front()->transform());
}

// P plays the laid-out track (built by the level spawner from the track as a template, with the real
// character) to its end, then the editing goes on where it was: the same platforms and props, undo
// list, brush and camera, and the next platform goes on after the last one.
TEST(TinyLevelEditor, PlaysTheTrackAndComesBackToEditingAsItWas) {
    EditorRun run;
    run.Play(Press("Alpha1", 2) + Press("Alpha3") + Click() + Press("Alpha4") + "mouse down left 300 430\nmouse up left 300 430\n" +
             "mouse scroll 0 1\n");
    TinyLevelEditor& editor = run.editor();
    ASSERT_EQ(editor.ctrlZObjectsList.size(), 2u) << "both clicks should hit the first platform";
    const auto platforms = editor.spawnedPlatformsList;
    const auto placed = editor.ctrlZObjectsList;
    const std::vector<loom::Vector3> platformsAt = PlatformPositions(platforms);
    const std::vector<loom::Vector3> placedAt = PlatformPositions(placed);
    const int yarnColor = placed.front()->GetComponent<AirBallOfRopesColorSetter>()->clothColorIndex;
    loom::Transform* cam = editor.camObj->transform();
    const loom::Vector3 camAt = cam->position();
    const loom::Quaternion camRotation = cam->rotation();

    run.Play(Press("P"));
    ASSERT_TRUE(editor.trying());
    EXPECT_FALSE(editor.levelTranform->gameObject()->activeInHierarchy());
    EXPECT_EQ(editor.helpLine->text.rfind("TRYING THE TRACK", 0), 0u) << editor.helpLine->text;
    const loom::Transform* level = LevelInPlay();
    ASSERT_NE(level, nullptr);
    std::vector<loom::Vector3> builtAt;
    std::vector<const AirBallOfRopesColorSetter*> builtYarn;
    for (const loom::Transform* child : level->children()) {
        if (child->gameObject()->name() == "WalkPlatform") builtAt.push_back(child->position());
        if (const auto* yarn = child->gameObject()->GetComponent<AirBallOfRopesColorSetter>()) builtYarn.push_back(yarn);
    }
    ASSERT_EQ(builtAt.size(), platformsAt.size());
    for (std::size_t i = 0; i < builtAt.size(); ++i) EXPECT_NEAR(loom::Vector3::Distance(builtAt[i], platformsAt[i]), 0.0f, 1e-3f) << i;
    ASSERT_EQ(builtYarn.size(), 1u);
    EXPECT_EQ(builtYarn.front()->clothColorIndex, yarnColor);
    ASSERT_NE(PlayerController::Instance, nullptr);
    ASSERT_NE(CamFollower::Instance, nullptr);

    run.Play(kTap);
    int frames = 0;
    for (; frames < 60 * 120 && CountLines("TinyLevelEditor: back to editing") == 0; ++frames) run.session().Frame();
    ASSERT_EQ(CountLines("TinyLevelEditor: back to editing"), 1) << "the run should end within two minutes";
    EXPECT_EQ(CountLines("<color='cyan'>GameMotor.FinishGame</color>"), 1);
    run.Play("-\n");
    EXPECT_FALSE(editor.trying());
    EXPECT_TRUE(editor.levelTranform->gameObject()->activeInHierarchy());
    EXPECT_EQ(LevelInPlay(), nullptr);
    EXPECT_EQ(PlayerController::Instance, nullptr);
    EXPECT_EQ(CamFollower::Instance, nullptr);
    EXPECT_EQ(editor.spawnedPlatformsList, platforms);
    EXPECT_EQ(editor.ctrlZObjectsList, placed);
    for (const auto& [now, before] : {std::pair{PlatformPositions(editor.spawnedPlatformsList), platformsAt},
                                      std::pair{PlatformPositions(editor.ctrlZObjectsList), placedAt}}) {
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(loom::Vector3::Distance(now[i], before[i]), 0.0f, 1e-4f) << i;
    }
    EXPECT_EQ(editor.choosenProp, SpawnBrush::Obstacle);
    EXPECT_EQ(cam->position(), camAt);
    EXPECT_EQ(cam->rotation(), camRotation);
    EXPECT_EQ(editor.helpLine->text.rfind("BRUSH: OBSTACLE", 0), 0u) << editor.helpLine->text;

    // Editing again: the next platform follows the last, an undo takes the obstacle away.
    run.Play(Press("Alpha1") + Press("Z"));
    ASSERT_EQ(editor.spawnedPlatformsList.size(), 3u);
    EXPECT_NEAR(editor.spawnedPlatformsList.back()->transform()->position().z, 48.1752f, 1e-4f);
    EXPECT_EQ(placed.back().get(), nullptr);
    EXPECT_NE(placed.front().get(), nullptr);
}

// A tried run ends in the editor however it ends: a failure (L) after its end has been in view, a
// second P at once.
TEST(TinyLevelEditor, ATriedRunEndsBackInTheEditor) {
    struct Case {
        const char* key;
        bool waits;  // for the end to be in view
    };
    for (const Case c : {Case{"L", true}, Case{"P", false}}) {
        EditorRun run;
        run.Play(Press("Alpha1") + Press("P") + kTap + Press(c.key));
        EXPECT_EQ(run.editor().trying(), c.waits) << c.key;
        for (int f = 0; f < 60 * 5 && run.editor().trying(); ++f) run.session().Frame();
        EXPECT_FALSE(run.editor().trying()) << c.key;
        EXPECT_EQ(CountLines("TinyLevelEditor: back to editing"), 1) << c.key;
        run.Play(Press("Alpha1"));
        EXPECT_EQ(run.editor().spawnedPlatformsList.size(), 2u) << c.key;
    }
}

}  // namespace
}  // namespace loomline

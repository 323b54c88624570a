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
#include "game/level/editor/TinyLevelEditor.h"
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

// A left click in the middle of the lower half of the portrait screen, where the track lies.
std::string Click(int times = 1) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "mouse down left 270 300\nmouse up left 270 300\n";
    return s;
}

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

// L fails the running level (the run finishes at once); W completes it (the next build moves past
// this template; the run goes on to the finish steps); Y marks the current level as finished.
TEST(LevelDebugger, KeysEndTheLevelOrMarkItFinished) {
    struct Case {
        const char* key;
        const char* line;  // "" for none
        bool playing;      // after the key
        bool replays;      // the template is kept for the next build
        bool marksFinished;
    };
    const Case cases[] = {
        {"L", "<color='purple'>LevelEventsManager OnLevelFailed</color>", false, true, false},
        {"W", "<color='purple'>LevelEventsManager OnLevelCompleted</color>", true, false, false},
        {"Y", "", true, true, true},
    };
    for (const Case& c : cases) {
        EditorRun run;
        const int level = LevelManager::Instance->datas->nLevelNumber;
        run.Play("touch 0 began 270 300\ntouch 0 ended 270 300\n- *10\n");
        ASSERT_TRUE(GameMotor::Instance->IsPlaying()) << c.key;
        run.Play(Press(c.key));
        if (*c.line) {
            EXPECT_EQ(CountLines(c.line), 1) << c.key;
        }
        EXPECT_EQ(GameMotor::Instance->IsPlaying(), c.playing) << c.key;
        EXPECT_EQ(loom::KeyValueStore::Main().HasKey("lastLevelNotCompleted"), c.replays) << c.key;
        EXPECT_EQ(PlayerStatsManager::GetLastFinishedLevel(), c.marksFinished ? level : 0) << c.key;
        EXPECT_EQ(PlayerStatsManager::GetMaxFinishedLevel(), c.marksFinished ? level : 0) << c.key;
    }
}

}  // namespace
}  // namespace loomline

// LevelManager: what a preparation draws and colours, the order of the failure and completion sequences
// and of the finish, the run's diamonds, the ground colour and the holders being cleared.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/common/IListExtensions.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TweenSystem.h"

namespace loomline::testing {
namespace {

// Compares the whole inner state of the generator. Equal states mean that all later draws agree
// too, which is stronger than comparing one drawn number.
bool SameState(const loom::Random::State& a, const loom::Random::State& b) {
    return std::equal(std::begin(a.s), std::end(a.s), std::begin(b.s));
}

// Gives the colour as loom::Color, the type in which the tests read the skybox tint back.
loom::Color Sky(const LevelTheme& t, int i) { return t.acolSkyBoxColors[static_cast<std::size_t>(i)]; }

// ---- theme and sky ---------------------------------------------------------------------------------

struct ThemeCase {
    const char* name;
    int maxFinished;  // the level played is this + 1
};

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

// Runs the draw test for levels 1 to 4: the first has its fixed theme and sky, the others follow
// their draws.
class LevelManagerTheme : public FlowTest, public ::testing::WithParamInterface<ThemeCase> {};

// Replays the preparation's draws by hand from the level's seed: theme, stair shuffle, sky. Level 1 uses
// theme 0 and sky 1 whatever the draws were, yet spends them, so the generator ends in the same place.
TEST_P(LevelManagerTheme, DrawsThemeShuffleAndSkyInThatOrder) {
    const ThemeCase& c = GetParam();
    const int level = c.maxFinished + 1;
    store.SetInt("Stats_MaxFinishedLevel", c.maxFinished);
    const std::vector<LevelTheme> themes = TwoThemes();
    // Four seeds, one for each level of the suite; level 4 uses index 3.
    Build({.seeds = {101, 202, 303, 404}, .themes = themes});

    FirstFrame();
    // Saved before the replay below, which reseeds and uses the same global generator.
    const loom::Random::State after = loom::Random::state();

    loom::Random::InitState(levels->seeds[static_cast<std::size_t>(c.maxFinished)]);
    // The upper bound is exclusive, so with two themes the result is 0 or 1. The draw is made for
    // level 1 too, whose result is then ignored, because leaving it out would shift everything
    // drawn later.
    int themeDraw = loom::Random::Range(0, 2);
    int themeIndex = level == 1 ? 0 : themeDraw;
    std::vector<loom::Color32> stairs = themes[static_cast<std::size_t>(themeIndex)].acolStairColors;
    // Takes one draw fewer than there are stairs: three for the first theme and one for the
    // second. The sky draw therefore depends on shuffling the right theme's list.
    IListExtensions::Shuffle(stairs);
    const LevelTheme& chosen = themes[static_cast<std::size_t>(themeIndex)];
    int skyDraw = loom::Random::Range(0, static_cast<int>(chosen.acolSkyBoxColors.size()));
    int skyIndex = level == 1 ? 1 : skyDraw;

    EXPECT_TRUE(SameState(after, loom::Random::state()));
    ASSERT_NE(levels->levelTheme, nullptr);
    // Compares addresses: levelTheme points into the manager's own list and is not a copy, so the
    // shuffle reorders the stored theme itself.
    EXPECT_EQ(levels->levelTheme, &levels->aLevelThemes[static_cast<std::size_t>(themeIndex)]);
    EXPECT_EQ(levels->levelTheme->acolStairColors, stairs);
    // The same sky colour goes to the skybox tint and to the fog.
    EXPECT_EQ(skybox.GetColor("_TintColor"), Sky(chosen, skyIndex));
    EXPECT_EQ(loom::RenderSettings::fogColor(), Sky(chosen, skyIndex));
    EXPECT_LT(TraceIndex("OnStateChange(INITIALIZED, PREPARING_NEW_GAME)"), TraceIndex("OnLevelThemeSet"));
    EXPECT_LT(TraceIndex("OnLevelThemeSet"), TraceIndex("OnPrepareNewGame(false)"))
        << "the theme is announced inside the preparation, before ordinary listeners hear of it";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelManagerTheme,
                         ::testing::Values(ThemeCase{"Level1", 0}, ThemeCase{"Level2", 1}, ThemeCase{"Level3", 2},
                                           ThemeCase{"Level4", 3}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(FlowTest, Level1TakesTheme0AndSky1) {
    Build();
    FirstFrame();
    EXPECT_EQ(levels->levelTheme, &levels->aLevelThemes[0]);
    // Index 1 of the first theme is the sky with red byte 11.
    EXPECT_EQ(skybox.GetColor("_TintColor"), Sky(levels->aLevelThemes[0], 1));
}

TEST_F(FlowTest, ARetriedLevelKeepsItsThemeAndSkyWhileTheStairsKeepShuffling) {
    store.SetInt("Stats_MaxFinishedLevel", 1);  // level 2: the draws decide
    Build({.seeds = {5, 6, 7}});
    FirstFrame();
    LevelTheme* theme = levels->levelTheme;
    loom::Color sky = skybox.GetColor("_TintColor");
    // A copy, because theme points at the live entry, whose stairs the retry shuffles again.
    std::vector<loom::Color32> stairsAfterFirst = theme->acolStairColors;

    // A failure leaves the stored seed alone, so the restart seeds level 2 with 6 again and
    // repeats the same theme and sky draws.
    hub().FailLevel();
    motor->StartGameInstantly(false);

    EXPECT_EQ(levels->levelTheme, theme);
    EXPECT_EQ(skybox.GetColor("_TintColor"), sky);
    // The second shuffle starts from the order the first one left.
    loom::Random::InitState(6);
    // The result is thrown away. The call moves the generator past the theme draw, so the shuffle
    // below starts where the preparation's shuffle did.
    loom::Random::Range(0, 2);
    IListExtensions::Shuffle(stairsAfterFirst);
    EXPECT_EQ(theme->acolStairColors, stairsAfterFirst);
}

TEST_F(FlowTest, WithoutThemesNothingIsDrawnOrColoured) {
    Build();
    // Cleared after Build, which would replace an empty setup list by TwoThemes(), and before the
    // first frame, in which the preparation reads it.
    levels->aLevelThemes.clear();
    skybox.SetColor("_TintColor", loom::Color::red());
    FirstFrame();
    loom::Random::State after = loom::Random::state();
    // 11 is the seed of level 1. A freshly seeded generator in the same state as the one after the
    // frame means that the preparation drew nothing.
    loom::Random::InitState(11);
    EXPECT_TRUE(SameState(after, loom::Random::state()));
    EXPECT_EQ(levels->levelTheme, nullptr);
    EXPECT_EQ(skybox.GetColor("_TintColor"), loom::Color::red());
    EXPECT_EQ(TraceIndex("OnLevelThemeSet"), static_cast<std::size_t>(-1));
}

TEST_F(FlowTest, ABlankThemeEntryIsReplacedByTheSecond) {
    std::vector<LevelTheme> themes = TwoThemes();
    // A default theme has empty colour lists. Level 1 would normally take this entry, and with the
    // second in its place it still uses sky index 1, red byte 21.
    themes[0] = LevelTheme{};
    Build({.themes = themes});
    FirstFrame();
    EXPECT_EQ(levels->levelTheme, &levels->aLevelThemes[1]);
    EXPECT_EQ(skybox.GetColor("_TintColor"), Sky(levels->aLevelThemes[1], 1));
}

// ---- the end of a level ----------------------------------------------------------------------------

TEST_F(FlowTest, FailureResetsTheScoreAndEndsTheRunBeforeTheLevelFailEvent) {
    Build();
    FirstFrame();
    data().nScore = 7;
    gTrace.clear();

    hub().FailLevel();

    // The score of 7 is already 0 when the first event goes out. The motor's finish runs inside
    // the hub's failure event, so OnFinishGame(false) comes before the probe hears OnLevelFailed.
    // The analytics level is still 1 because a loss does not advance it.
    const std::vector<std::string> expected = {
        "OnScoreValueUpdated score=0",
        "haptic Failure",
        "OnStateChange(PLAYING, FINISHED)",
        "OnScoreValueUpdated score=0",  // the finish reporting
        "analytics screen_visit Lose",
        "OnFinishGame(false)",
        "analytics level_fail 1",
        "OnLevelFailed",  // ordinary listeners hear the failure after the run has ended
    };
    EXPECT_EQ(gTrace, expected);
}

TEST_F(FlowTest, FailureShakesTheGameplayCameraForAQuarterSecond) {
    Build({.camera = true});
    // Lives on the test's stack while the engine outlasts the test body, which is why it is taken
    // out of the engine again on the last line.
    loom::TweenSystem tweens;
    engine->AddSystem(&tweens);
    FirstFrame();
    const loom::Vector3 rest = camera->transform()->position();

    hub().FailLevel();
    engine->RunFrame(1.0 / 60);  // the shake begins one frame after the request
    EXPECT_TRUE(camera->camShakeTweener.IsActive());
    bool moved = false;
    // Ten frames of 1/60 s are about 0.17 s, still within the shake. The result is accumulated
    // over them because the camera may pass close to its resting place in a single frame.
    for (int i = 0; i < 10; ++i) {
        engine->RunFrame(1.0 / 60);
        moved = moved || loom::Vector3::Distance(camera->transform()->position(), rest) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    // Together with the earlier frames this makes 21 since the failure, about 0.35 s. The camera
    // must then be back where it rested, not just have stopped moving.
    for (int i = 0; i < 10; ++i) engine->RunFrame(1.0 / 60);  // past 0.25 s
    EXPECT_FALSE(camera->camShakeTweener.IsActive());
    EXPECT_LT(loom::Vector3::Distance(camera->transform()->position(), rest), 1e-3f);
    engine->RemoveSystem(&tweens);
}

TEST_F(FlowTest, CompletionBanksTheEarningsAndTheFinishComesOnceWhenTheCharacterRests) {
    Build();
    FirstFrame();
    data().nScore = 5;
    data().nCoins = 3;
    data().nGems = 2;
    gTrace.clear();

    hub().CompleteLevel();
    // The earnings are in the store once the call returns, but the motor has raised nothing: the
    // level is complete while the run goes on.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"OnScoreValueUpdated score=5", "haptic Success",
                                                "analytics level_complete 1", "OnLevelCompleted"}));
    EXPECT_EQ(motor->gameState, GameState::PLAYING) << "a completion alone does not end the run";
    EXPECT_EQ(store.GetInt("CoinsCount", -1), 3);
    EXPECT_EQ(store.GetInt("GemsCount", -1), 2);

    gTrace.clear();
    // The first arrival finishes the run. The second still raises its own event but causes no
    // second finish, as the single OnFinishGame(true) shows.
    hub().PlayerAtLowerFinish();
    hub().PlayerAtPodium();
    EXPECT_EQ(gTrace, (std::vector<std::string>{"OnStateChange(PLAYING, FINISHED)", "OnScoreValueUpdated score=5",
                                                "analytics screen_visit Win", "OnFinishGame(true)",
                                                "OnPlayerAtLowerFinish", "OnPlayerAtPodiumWhenLevelFinished"}));
    // The win moves the number on at the finish; the earlier analytics entry still named level 1.
    EXPECT_EQ(data().nLevelNumber, 2);
}

TEST_F(FlowTest, TheRunEndsWithoutHapticsWhileVibrationIsOff) {
    // Stored before Build so that the settings are already off when the scene starts. The failure
    // must still end the run, only without its haptic entry.
    store.SetInt("VibrationEnabled", 0);
    Build();
    FirstFrame();
    hub().FailLevel();
    EXPECT_EQ(TraceIndex("haptic Failure"), static_cast<std::size_t>(-1));
    EXPECT_NE(TraceIndex("OnFinishGame(false)"), static_cast<std::size_t>(-1));
}

TEST_F(FlowTest, DiamondsCountUpWithinARunAndRestartAtZero) {
    Build();
    FirstFrame();
    // The opening preparation announces 0, so a listener has a starting amount before the first
    // diamond.
    EXPECT_NE(TraceIndex("OnDiamondAmountChanged(0)"), static_cast<std::size_t>(-1));
    gTrace.clear();
    levels->DiamondIncreased(1);
    levels->DiamondIncreased(1);
    levels->DiamondIncreased(1);
    hub().FailLevel();
    motor->StartGameInstantly(false);
    std::vector<std::string> diamonds;
    // Filters the trace down to the diamond events. The failure adds none between 3 and 0; the
    // reset comes with the next preparation.
    for (const std::string& e : gTrace)
        if (e.starts_with("OnDiamondAmountChanged")) diamonds.push_back(e);
    EXPECT_EQ(diamonds, (std::vector<std::string>{"OnDiamondAmountChanged(1)", "OnDiamondAmountChanged(2)",
                                                  "OnDiamondAmountChanged(3)", "OnDiamondAmountChanged(0)"}));
    EXPECT_EQ(levels->DiamondAmount(), 0);
}

TEST_F(FlowTest, YarnRecoloursTheGroundAtOnce) {
    Build();
    FirstFrame();
    const loom::Color yarn(0.9f, 0.2f, 0.4f, 1.0f);
    hub().BallOfRopeCollected(yarn);
    EXPECT_EQ(ground.color(), yarn);
}

// The previous level goes at the end of the frame; until then it lives through the preparation.
TEST_F(FlowTest, PreparationClearsTheHoldersDirectChildrenAtTheEndOfTheFrame) {
    Build();
    FirstFrame();
    // A Ref turns false once its object is destroyed, so the entries can be tested after the
    // frame, where raw pointers would dangle.
    std::vector<loom::Ref<loom::GameObject>> old;
    for (loom::Transform* holder : {levels->trLevelEnvironmentHolder.get(), levels->trLevelPlatformHolder.get(),
                                    levels->trLevelDestructiblesHolder.get()}) {
        loom::GameObject* child = scene->CreateGameObject("Old", holder);
        // Inactive children belong to the old level as well and must go with it.
        loom::GameObject* inactive = scene->CreateGameObject("OldInactive", holder);
        inactive->SetActive(false);
        old.push_back(child);
        old.push_back(inactive);
        // Not a direct child of the holder; it goes because its parent is destroyed.
        old.push_back(scene->CreateGameObject("OldGrandchild", child->transform()));
    }
    // Lies outside the three holders and must survive, which shows that the clearing is limited to
    // them.
    loom::Ref<loom::GameObject> outsider = scene->CreateGameObject("NotInAHolder");

    hub().FailLevel();
    motor->StartGameInstantly(false);
    for (const auto& r : old) EXPECT_TRUE(r) << "still alive during the frame of the preparation";

    // Completes the frame in which the old objects were marked for removal; after it each Ref must
    // be empty.
    engine->RunFrame(1.0 / 60);
    for (const auto& r : old) EXPECT_FALSE(r);
    EXPECT_TRUE(outsider);
}

TEST_F(FlowTest, FirstFrameRunsTheStartUpInOrder) {
    Build();
    loom::Log::ClearRecord();
    FirstFrame();
    // The lines have to appear in this order, but others may stand between them. Seeding comes
    // before the preparation because the preparation draws the theme, the stairs and the sky from
    // that seed.
    const char* expected[] = {
        "<color='white'>GameMotor.SetState</color>: INITIALIZED",
        "<color='cyan'>GameMotor.StartGameInstantly</color>",
        "rnd SEED:   11",
        "SEED:   11",
        "<color='cyan'>GameMotor.PrepareNewGame</color>",
        "<color='white'>GameMotor.SetState</color>: PREPARING_NEW_GAME",
        " <color='white'>Current Level</color>: 1",
        "<color='white'>GameMotor.SetState</color>: READY_TO_RUN",
        "<color='cyan'>GameMotor.StartGame</color>",
        "<color='white'>GameMotor.SetState</color>: STARTING_TO_RUN",
        "<color='white'>GameMotor.SetState</color>: PLAYING",
    };
    std::size_t at = 0;
    for (const char* line : expected) {
        at = loom::Log::Find(line, at);
        ASSERT_NE(at, static_cast<std::size_t>(-1)) << "missing or out of order: " << line;
        // Moves past the line just found, so that the next search cannot match the same entry
        // again.
        ++at;
    }
    EXPECT_EQ(motor->gameState, GameState::PLAYING);
}

}  // namespace
}  // namespace loomline::testing

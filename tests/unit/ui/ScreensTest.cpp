// The game's screens in the real game scene: which views the run shows, the play screen's labels and
// bar, the finish screen's banking and hair progress, pause standing still, and the entry scene's
// loading percentages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameMotor.h"
#include "game/flow/GameSession.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelSpawner.h"
#include "game/player/InputController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewFinishController.h"
#include "game/ui/ViewPlayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/ui/UISlider.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

using loom::UIViewState;

class Screens : public ::testing::Test {
protected:
    // The game scene (or another) on a store holding `finished` completed levels.
    void Open(int finished = 0, int diamonds = 0, const std::string& scene = "scenes/Game.json") {
        session_.reset();  // the last one puts its process-wide state back first
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        GameSessionSetup setup;
        auto store = std::make_unique<loom::MemoryKeyValueStore>();
        if (finished) store->SetInt("Stats_MaxFinishedLevel", finished);
        if (diamonds) store->SetInt("diamond", diamonds);
        setup.store = std::move(store);
        setup.haptics = &haptics_;
        setup.analytics = &analytics_;
        setup.scene = scene;
        session_ = std::make_unique<GameSession>(std::move(setup));
        std::string error;
        ASSERT_TRUE(session_->Load(error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session_->Frame();
    }
    loom::UIView* View(loom::Ref<loom::UIView> UIManager::*field) { return (UIManager::Instance->*field).get(); }
    template <typename T>
    T* Controller(loom::Ref<loom::UIView> UIManager::*field) { return View(field)->gameObject()->GetComponent<T>(); }
    loom::UIText* Text(loom::Ref<loom::UIView> UIManager::*field, const char* path) {
        return View(field)->transform()->Find(path)->gameObject()->GetComponent<loom::UIText>();
    }
    // Ends the run on the top step with `diamonds` collected.
    void WinOnTop(int diamonds, int multiplier = 10) {
        LevelController* hub = LevelManager::Hub();
        hub->ChangeDiamondAmount(diamonds);
        PlayerController::Instance->diamondMultiplier = multiplier;
        hub->PlayerAtPodium();
    }

    QuietHaptics haptics_;
    QuietAnalytics analytics_;
    std::unique_ptr<loom::ScriptedInput> finger_;  // outlives the session, which runs it to the end
    std::unique_ptr<GameSession> session_;
};

TEST_F(Screens, TheRunStartsOnThePlayScreenAndTheFinishShowsAloneUntilTheNextPreparationShowsLoadingOverIt) {
    Open();
    Frames(30);
    EXPECT_EQ(loom::UIView::VisibleViews(), std::vector<loom::UIView*>{View(&UIManager::viewPlay)});
    WinOnTop(3);
    Frames(30);
    EXPECT_EQ(loom::UIView::VisibleViews(), std::vector<loom::UIView*>{View(&UIManager::viewFinish)});
    // Preparing while the finish screen is up puts the loading screen over it.
    GameMotor::Instance->ExitGame(false);  // state NONE, main menu shown solo
    Frames(30);
    EXPECT_EQ(loom::UIView::VisibleViews(), std::vector<loom::UIView*>{View(&UIManager::viewMain)});
    UIManager::Instance->ShowSolo(View(&UIManager::viewFinish), true);
    UIManager::Instance->OnPrepareNewGame(false);
    EXPECT_EQ(View(&UIManager::viewFinish)->state(), UIViewState::Visible);
    EXPECT_EQ(View(&UIManager::viewLoading)->state(), UIViewState::Showing);
    // ShowSolo on a visible view keeps it and hides the others.
    UIManager::Instance->ShowSolo(View(&UIManager::viewFinish), false);
    EXPECT_EQ(View(&UIManager::viewFinish)->state(), UIViewState::Visible);
    EXPECT_EQ(View(&UIManager::viewLoading)->state(), UIViewState::Hiding);
    // A view whose show animation is off shows within the call though the reaction asks for animation.
    View(&UIManager::viewMain)->showAnimation = false;
    UIManager::Instance->OnExitGame();
    EXPECT_EQ(View(&UIManager::viewMain)->state(), UIViewState::Visible);
}

TEST_F(Screens, ThePlayScreenShowsTheLevelsTheStoredDiamondsAndTheBarRangeFromTheFirstTouch) {
    Open(6, 41);
    Frames(5);
    EXPECT_EQ(Text(&UIManager::viewPlay, "TopBar/LevelBar/From/Text")->text, "7");
    EXPECT_EQ(Text(&UIManager::viewPlay, "TopBar/LevelBar/To/Text")->text, "8");
    EXPECT_EQ(Text(&UIManager::viewPlay, "TopBar/Diamonds/Text")->text, "41");
    auto* play = Controller<ViewPlayController>(&UIManager::viewPlay);
    loom::UISlider* bar = play->sliderLevelProgress.get();
    const float before = bar->maxValue;
    LevelManager::Hub()->ChangeLevelProgressValue(0.5f);
    EXPECT_EQ(bar->maxValue, before) << "no range before the first touch";
    InputController::OnGameStarted->Raise();
    const float finishZ = LevelSpawner::Instance->finishPlatform->GetChild(0)->position().z;
    EXPECT_EQ(bar->minValue, 0);
    EXPECT_EQ(bar->maxValue, finishZ);
    LevelManager::Hub()->ChangeLevelProgressValue(finishZ / 4);
    EXPECT_FLOAT_EQ(bar->normalizedValue(), 0.25f);
    LevelManager::Hub()->ChangeDiamondAmount(5);
    EXPECT_EQ(Text(&UIManager::viewPlay, "TopBar/Diamonds/Text")->text, "41") << "the stored total, not the run's";
}

TEST_F(Screens, AWinOnTheTopStepBanksTheMultipliedDiamondsAndALossBanksNothing) {
    Open(0, 5);
    Frames(5);
    WinOnTop(7, 10);
    EXPECT_EQ(session_->store().GetInt("diamond"), 75);
    EXPECT_EQ(Text(&UIManager::viewFinish, "RunDiamonds/Text")->text, "70");
    EXPECT_TRUE(View(&UIManager::viewFinish)->transform()->Find("WinPanel")->gameObject()->activeSelf());
    GameMotor::Instance->StartGameInstantly(false);
    Frames(20);
    LevelManager::Hub()->ChangeDiamondAmount(4);
    LevelManager::Hub()->FailLevel();
    Frames(2);
    EXPECT_EQ(session_->store().GetInt("diamond"), 75);
    EXPECT_EQ(Text(&UIManager::viewFinish, "RunDiamonds/Text")->text, "4");
    EXPECT_TRUE(View(&UIManager::viewFinish)->transform()->Find("LosePanel")->gameObject()->activeSelf());
    EXPECT_FALSE(View(&UIManager::viewFinish)->transform()->Find("WinPanel")->gameObject()->activeSelf());
}

// Completing level 1 fills picture 1 from 0 % to 50 %; completing level 2 fills it on to 100 % and
// clears the text 0.4 s later; level 12 fills picture 6 on to 100 %; after it there is no hair picture.
TEST_F(Screens, TheHairPictureFillsHalfAPicturePerLevel) {
    struct Case { int finished; int picture; float from, to; const char* last; } cases[] = {
        {0, 1, 0.0f, 0.5f, "50%"}, {1, 1, 0.5f, 1.0f, ""}, {11, 6, 0.5f, 1.0f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished + 1);
        Open(c.finished);
        Frames(5);
        auto* finish = Controller<ViewFinishController>(&UIManager::viewFinish);
        WinOnTop(1);
        loom::UIImage* hair = finish->hairImage.get();
        EXPECT_TRUE(hair->transform()->parent()->gameObject()->activeSelf());
        EXPECT_EQ(hair->sprite, finish->hairUISprites[static_cast<std::size_t>(c.picture)]);
        EXPECT_FLOAT_EQ(hair->fillAmount, c.from);
        Frames(30);  // half a second: a quarter of a picture
        EXPECT_NEAR(hair->fillAmount, c.from + 0.25f, 0.02f);
        Frames(32);
        EXPECT_FLOAT_EQ(hair->fillAmount, c.to);
        if (c.to == 1.0f) {
            EXPECT_EQ(finish->percentText->text, "100%") << "until 0.4 s have passed";
        }
        Frames(30);
        EXPECT_EQ(finish->percentText->text, c.last);
        EXPECT_NE(loom::Log::Find(std::string(c.from == 0 ? "0" : "0.5") + "   level " + std::to_string(c.finished + 1)),
                  std::string::npos);
    }
    Open(12);
    Frames(5);
    WinOnTop(1);
    EXPECT_FALSE(Controller<ViewFinishController>(&UIManager::viewFinish)->hairImage->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(Screens, APausedGameStandsStillUntilItResumes) {
    Open();
    // A finger put down on the track (where no button is) starts the walk, and stays down.
    finger_ = std::make_unique<loom::ScriptedInput>(loom::ScriptedInput::FromText("- *5\ntouch 0 began 270 300\n"));
    session_->AddSystem(finger_.get());
    Frames(40);
    ASSERT_GT(PlayerController::Instance->transform()->position().z, 0.5f) << "walking";
    const float z = PlayerController::Instance->transform()->position().z;
    auto* play = Controller<ViewPlayController>(&UIManager::viewPlay);
    play->OnButtonPauseClick();
    EXPECT_EQ(GameMotor::Instance->gameState, GameState::PAUSED);
    Frames(60);
    EXPECT_FLOAT_EQ(PlayerController::Instance->transform()->position().z, z);
    EXPECT_EQ(play->viewPause->state(), UIViewState::Visible) << "the pause panel animates on unscaled time";
    play->OnButtonResumeClick();
    EXPECT_EQ(GameMotor::Instance->gameState, GameState::PLAYING);
    Frames(30);
    EXPECT_GT(PlayerController::Instance->transform()->position().z, z + 0.5f);
    EXPECT_EQ(loom::Time::timeScale(), 1.0f);
}

// The entry scene: whole percentages climbing below 90, then "lets go..." in the frame that reaches
// 90, and about one second later the game scene takes over.
TEST_F(Screens, TheEntrySceneShowsTheLoadingPercentagesThenLetsGoThenTheGame) {
    Open(0, 0, "scenes/Entry.json");
    loom::UIText* percent = session_->scene().Find("UI")->transform()->Find("Percent")->gameObject()->GetComponent<loom::UIText>();
    std::vector<std::string> seen;
    int letsGoFrame = -1, gameFrame = -1;
    for (int f = 0; f < 600 && gameFrame < 0; ++f) {
        session_->Frame();
        if (session_->scene().name() == "Game") {
            gameFrame = f;
            break;
        }
        if (percent->text.empty()) continue;  // before the first report
        if (seen.empty() || seen.back() != percent->text) seen.push_back(percent->text);
        if (letsGoFrame < 0 && percent->text == "lets go...") letsGoFrame = f;
    }
    ASSERT_GE(letsGoFrame, 0);
    ASSERT_GE(gameFrame, 0);
    EXPECT_NEAR(gameFrame - letsGoFrame, 61, 2) << "one second after lets go...";
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), "lets go...");
    int last = -1;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        ASSERT_FALSE(seen[i].empty());
        EXPECT_EQ(seen[i].back(), '%');
        const int p = std::stoi(seen[i]);
        EXPECT_GT(p, last);
        EXPECT_LT(p, 90);
        last = p;
    }
    EXPECT_NE(GameMotor::Instance, nullptr);
    Frames(5);
    EXPECT_EQ(GameMotor::Instance->gameState, GameState::PLAYING) << "the game begins as it does from the start";
}

}  // namespace
}  // namespace loomline::testing

// What the player sees answer each pick-up and each hit, in whole runs of the real game scene played by
// the bot: the play screen's run counter reads the run's diamonds once each one's icon has landed (and
// never runs ahead of them) while the stored total beside it stays as it was; a yarn ball throws a puff
// in its own colour and a pop-up, a diamond a burst of glints, a pop-up and a flying icon; a hit flashes
// the screen and shakes the camera; the score, which no run changes, is not shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/ContactEffects.h"
#include "game/ui/ViewPlayController.h"
#include "game/ui/ViewPlayFeedback.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

// Frames after which a diamond's icon has surely landed: its flight and two frames to spare.
int LandedAfter(const ViewPlayFeedback& f) { return static_cast<int>(f.flightSeconds * 60) + 2; }

// Notes the frame of each pick-up and hit as the level hub announces it.
struct Moments {
    int frame = 0;
    int yarnAt = -1, diamondAt = -1, hitAt = -1;
    int lastDiamond = -1000;
    int diamondsSeen = 0;
    int rises = 0;
    loom::Color yarnColour;
    void OnYarn(loom::Color c) {
        if (!GameMotor::Instance->IsPlaying()) return;
        yarnAt = frame;
        yarnColour = c;
    }
    void OnDiamonds(int amount) {
        if (amount <= diamondsSeen) {
            diamondsSeen = amount;
            return;
        }
        diamondsSeen = amount;
        diamondAt = lastDiamond = frame;
        ++rises;
    }
    void OnHit() { hitAt = frame; }
};

struct Screen {
    ViewPlayController* play = nullptr;
    ViewPlayFeedback* feedback = nullptr;
    Screen() {
        loom::GameObject* ui = loom::GameObject::Find("UI");
        loom::Transform* view = ui ? ui->transform()->Find("PlayView") : nullptr;
        if (!view) return;
        play = view->gameObject()->GetComponent<ViewPlayController>();
        feedback = view->gameObject()->GetComponent<ViewPlayFeedback>();
    }
    // Pop-ups showing: of yarn ("+YARN", "+2 YARN") or of diamonds ("+1", "+2").
    int ActivePopups(bool yarn) const {
        int n = 0;
        for (const auto& p : feedback->popups)
            n += p->gameObject()->activeInHierarchy() && p->text.starts_with("+") &&
                 (p->text.find("YARN") != std::string::npos) == yarn;
        return n;
    }
    int IconsInFlight() const {
        int n = 0;
        for (const auto& icon : feedback->flyingDiamonds) n += icon->gameObject()->activeInHierarchy();
        return n;
    }
};

bool AnyPlaying(const std::vector<loom::Ref<loom::ParticleSystem>>& pool, const loom::Color* tint) {
    for (const auto& s : pool)
        if (s->isPlaying() && s->particleCount() > 0 && (!tint || s->main.startColor == *tint)) return true;
    return false;
}

class Feedback : public ::testing::Test {
protected:
    void Start(float skill) {
        game = std::make_unique<GameRun>(skill);
        screen = Screen();
        LevelController* hub = LevelManager::Hub();
        ASSERT_TRUE(hub);
        heard_ += hub->OnBallOfRopeCollected.Add(&moments, &Moments::OnYarn);
        heard_ += hub->OnDiamondAmountChanged.Add(&moments, &Moments::OnDiamonds);
        heard_ += hub->OnObstacleHit.Add(&moments, &Moments::OnHit);
        ASSERT_TRUE(screen.play && screen.feedback && ContactEffects::Instance);
    }
    void TearDown() override {
        heard_.Clear();
    }
    void Frame() {
        game->Frame();
        ++moments.frame;
    }
    std::size_t Runs() const { return game->runs.size(); }

    std::unique_ptr<GameRun> game;
    Screen screen;
    Moments moments;
    loom::Subscriptions heard_;  // what this fixture hears, until it goes
};

TEST_F(Feedback, TheRunCounterTicksToTheRunsDiamondsWhileTheStoredTotalStays) {
    Start(1.0f);
    const ViewPlayFeedback& f = *screen.feedback;
    int checked = 0, wrong = 0, ahead = 0, storedChanged = 0, scoreShown = 0, diamondsAnswered = 0, yarnAnswered = 0;
    int pickups = 0;
    std::string storedAtStart;
    bool wasPlaying = false;
    while (Runs() < 2 && moments.frame < 60 * 60 * 4) {
        Frame();
        const bool playing = GameMotor::Instance->IsPlaying();
        const std::string& stored = screen.play->diamondText->text;
        if (playing && !wasPlaying) storedAtStart = stored;
        wasPlaying = playing;
        if (!playing) continue;
        const int run = LevelManager::Instance->DiamondAmount();
        ahead += f.shownDiamonds() > run;
        storedChanged += stored != storedAtStart;
        scoreShown += screen.play->textScore->gameObject()->activeInHierarchy();
        if (moments.frame - moments.lastDiamond > LandedAfter(f)) {
            ++checked;
            wrong += f.runDiamondText->text != std::to_string(run);
        }
        if (moments.diamondAt == moments.frame - 1) {  // the frame after a pick-up
            ++pickups;
            diamondsAnswered += AnyPlaying(ContactEffects::Instance->diamondBursts, nullptr) &&
                                screen.ActivePopups(false) > 0 && screen.IconsInFlight() > 0;
        }
        if (moments.yarnAt == moments.frame - 1) {
            ++pickups;
            yarnAnswered += AnyPlaying(ContactEffects::Instance->yarnBursts, &moments.yarnColour) &&
                            screen.ActivePopups(true) > 0;
        }
    }
    ASSERT_EQ(Runs(), 2u);
    ASSERT_GT(moments.rises, 0) << "the runs should pick up diamonds";
    EXPECT_GT(checked, 0);
    EXPECT_EQ(wrong, 0) << "frames the counter differed from the run's diamonds, of " << checked;
    EXPECT_EQ(ahead, 0) << "frames the counter ran ahead of the run";
    EXPECT_EQ(storedChanged, 0) << "frames the stored total changed during a run";
    EXPECT_EQ(scoreShown, 0) << "frames the unchanging score was shown";
    EXPECT_GT(pickups, 0);
    EXPECT_EQ(diamondsAnswered + yarnAnswered, pickups) << "pick-ups answered by a burst and a pop-up";
}

// The careless bot runs into obstacles.
TEST_F(Feedback, AHitFlashesTheScreenAndShakesTheCamera) {
    Start(0.5f);
    const loom::UIImage* flash = screen.feedback->hitFlash.get();
    ASSERT_TRUE(flash && CameraController::Instance);
    int hits = 0, flashed = 0, shaken = 0, faded = 0;
    while (Runs() < 3 && moments.frame < 60 * 60 * 4) {
        Frame();
        const int since = moments.frame - moments.hitAt;
        if (moments.hitAt < 0) continue;
        if (since == 1) {
            ++hits;
            flashed += flash->gameObject()->activeInHierarchy() && flash->color.a > 0;
        }
        if (since == 3) shaken += CameraController::Instance->camShakeTweener.IsActive();
        if (since == static_cast<int>(screen.feedback->flashSeconds * 60) + 2)
            faded += !flash->gameObject()->activeInHierarchy();
    }
    ASSERT_GT(hits, 0) << "the careless bot should hit an obstacle";
    EXPECT_EQ(flashed, hits);
    EXPECT_EQ(shaken, hits);
    EXPECT_EQ(faded, hits) << "the flash should be gone once it has faded";
}

}  // namespace
}  // namespace loomline::testing

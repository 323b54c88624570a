// Bot: a player for headless runs (--bot). It is an input backend: it looks at the level in play as a
// player looks at the screen and acts only through the input model, with one finger — a touch to start
// the run, drags towards yarn and the correct door and away from obstacles and fail zones, the finger
// held while falling to glide, and a tap to play the next level once a run is over.
//
// skill 1 plays well; lower values err on purpose: hazards go unnoticed, the wrong door is chosen, the
// aim wanders, reactions and drags are slower, some falls are not glided. The bot's choices come from
// its own generator (seeded at construction), never from the game's, so a run with the same seed, store
// and skill repeats exactly.
//
// Every finished run is reported to `onRunFinished`; the program counts them (--levels N).
#pragma once

#include <functional>
#include <vector>

#include "game/bot/BotBrain.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotRunSummary.h"
#include "game/bot/BotSurvey.h"
#include "platform/core/Ref.h"
#include "platform/input/InputSource.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class UIButton;
class UIView;
}  // namespace loom

namespace loomline {

class GameMotor;

class Bot final : public loom::InputSource {
public:
    using RunFinished = std::function<void(const BotRunSummary&)>;

    explicit Bot(float skill = 1.0f, RunFinished onRunFinished = {}, uint32_t seed = 1);
    ~Bot() override;
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void PollInput() override;

    // Beside the level editor the bot is a second hand, not the whole input: the keys stay with the
    // source before it (the window or a script), and it touches the screen only while a run is handed
    // to it. Off, it publishes nothing; handed a run, it starts it, plays it, and keeps the keys of the
    // frame under its finger.
    void BecomeHand() { hand_ = true; }
    void HandOver(bool playing);

    int finishedRuns() const { return finishedRuns_; }
    float skill() const { return skill_; }

private:
    enum class Phase { WaitingForRun, Playing, RunOver };

    void Attach();
    void Detach();
    void OnPrepareNewGame(bool bIsRematch);
    void OnGameStarted();
    void OnFinishGame(bool bWin);

    void WaitForRun();
    void Play();
    void AfterRun();
    void Steer(float dt);
    void UpdateView(float dt);
    void PressAt(float x);
    void Lift();
    float PixelsPerUnit() const;
    const loom::UIButton* DrawnButton(const loom::UIView* view);

    float skill_;
    RunFinished onRunFinished_;
    BotRandom random_;
    BotSurvey survey_;
    BotBrain brain_;
    BotView view_;
    loom::Ref<GameMotor> motor_;

    Phase phase_ = Phase::WaitingForRun;
    int finishedRuns_ = 0;
    int frames_ = 0;             // in the current phase
    int planIn_ = 0;             // frames until the next look ahead
    float target_ = 0;           // steering position aimed for
    float aimNoise_ = 0;         // the careless bot's misjudgement of where to go
    int wanderFor_ = 0;          // frames left of a careless drift
    float wanderTo_ = 0;
    bool fingerDown_ = false;
    int fingerId_ = 0;
    float fingerX_ = 0, fingerY_ = 0;
    bool wasFalling_ = false;
    bool glideThisFall_ = true;
    bool longFall_ = false;
    loom::Vector3 lastPosition_;
    bool hasLast_ = false;
    BotRunSummary current_;
    std::vector<loom::UIButton*> buttons_;  // scratch for finding a screen's buttons
    float startTime_ = 0;
    bool hand_ = false;         // a second hand beside another source
    bool handPlaying_ = false;  // ...handed a run
    loom::Subscriptions subscriptions_;  // what the bot hears while attached
};

}  // namespace loomline

// Bot: one finger on the screen, moved by what the bot sees ahead.
#include "game/bot/Bot.h"

#include <cmath>

#include "game/dress/DressManager.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"

namespace loomline {

using loom::Mathf;

namespace {

constexpr float kReferenceWidth = 1080.0f;   // the drag scale of the input controller is set for it
constexpr float kReferenceDrag = 1000.0f;
constexpr int kAfterRunFrames = 90;          // a look at the finish screen before playing on
constexpr int kTapEveryFrames = 20;          // a tap that did nothing is tried again after a moment
constexpr int kAimNoiseFrames = 30;
constexpr int kWanderFrames = 75;
constexpr float kFallingSpeed = -0.5f;       // seen sinking faster than this: falling
constexpr float kEdge = 8.0f;                // the finger stays this many pixels inside the screen
constexpr float kShortDrop = 6.0f;           // ground this far below ends a fall soon enough
constexpr float kSteerSlack = 0.25f;         // nearer the target than this, a falling bot lets go

loom::GameObject* LevelInPlay() {
    const LevelManager* manager = LevelManager::Instance;
    if (!manager || !manager->trLevelEnvironmentHolder) return nullptr;
    const loom::Transform* holder = manager->trLevelEnvironmentHolder.get();
    for (const loom::Transform* child : holder->children())
        if (!child->gameObject()->IsBeingDestroyed()) return child->gameObject();
    return nullptr;
}

}  // namespace

Bot::Bot(float skill, RunFinished onRunFinished, uint32_t seed)
    : skill_(Mathf::Clamp01(skill)), onRunFinished_(std::move(onRunFinished)), random_(seed) {}

Bot::~Bot() { Detach(); }

void Bot::Attach() {
    if (motor_ || !GameMotor::Instance) return;
    motor_ = GameMotor::Instance;
    subscriptions_ += motor_->OnPrepareNewGame.Add(this, &Bot::OnPrepareNewGame);
    subscriptions_ += motor_->OnFinishGame.Add(this, &Bot::OnFinishGame);
    subscriptions_ += InputController::OnGameStarted->Add(this, &Bot::OnGameStarted);
}

void Bot::Detach() {
    subscriptions_.Clear();
    motor_ = nullptr;
}

void Bot::HandOver(bool playing) {
    handPlaying_ = playing;
    if (fingerDown_) Lift();
    phase_ = Phase::WaitingForRun;
    frames_ = 0;
}

void Bot::PollInput() {
    Attach();
    if (hand_ && !handPlaying_) return;
    const float err = 1.0f - skill_;
    survey_.Update(LevelInPlay(), loom::Time::deltaTime(), random_, 1.0f - 0.7f * err, 0.6f * err);
    switch (phase_) {
        case Phase::WaitingForRun: WaitForRun(); break;
        case Phase::Playing: Play(); break;
        case Phase::RunOver: AfterRun(); break;
    }
    ++frames_;
    if (hand_) PublishOver();
    else Publish();
}

// ---- a run -----------------------------------------------------------------------------------------

// A touch starts the run once the level is in place, after a moment to look at it.
void Bot::WaitForRun() {
    const PlayerController* player = PlayerController::Instance;
    if (!motor_ || !motor_->IsPlaying() || !player || player->isGameStarted) {
        frames_ = 0;
        return;
    }
    if (fingerDown_) {
        Lift();
        return;
    }
    const int reaction = 20 + static_cast<int>(40 * (1.0f - skill_));
    if (frames_ >= reaction) PressAt(player->transform()->position().x);
}

// The level number is current and the new template in place once the game's own handlers have run.
void Bot::OnPrepareNewGame(bool) {
    current_ = BotRunSummary{};
    const LevelManager* manager = LevelManager::Instance;
    if (manager && manager->datas) current_.level = manager->datas->nLevelNumber;
    if (const loom::GameObject* level = LevelInPlay()) current_.levelTemplate = level->name();
    startTime_ = loom::Time::time();
}

void Bot::OnGameStarted() {
    phase_ = Phase::Playing;
    wanderFor_ = 0;
    frames_ = 0;
    planIn_ = 0;
    hasLast_ = false;
    wasFalling_ = false;
    startTime_ = loom::Time::time();
}

void Bot::Play() {
    const PlayerController* player = PlayerController::Instance;
    if (!player) return;
    const float dt = loom::Time::deltaTime();
    UpdateView(dt);
    const float err = 1.0f - skill_;
    const bool falling = hasLast_ && (view_.position.y - lastPosition_.y) < kFallingSpeed * dt;
    if (falling && !wasFalling_) {
        // A long fall is glided (the finish lies at the bottom of the longest); a short drop onto the
        // ground below is not worth the dress, unless the bot has to steer on the way down.
        longFall_ = !brain_.GroundBelow(view_, survey_, kShortDrop);
        glideThisFall_ = !random_.Chance(0.8f * err);
    }
    wasFalling_ = falling;
    lastPosition_ = view_.position;
    hasLast_ = true;
    if (falling && !glideThisFall_) {
        if (fingerDown_) Lift();  // a careless fall: no glide, and no steering in the air
        return;
    }
    if (falling && !longFall_ && std::fabs(target_ - view_.position.x) < kSteerSlack) {
        if (fingerDown_) Lift();  // resting the finger: a held finger in the air costs dress
        planIn_ = 0;
        target_ = brain_.ChooseTarget(view_, survey_);
        return;
    }
    if (!fingerDown_) {
        PressAt(view_.position.x);
        return;
    }
    Steer(dt);
}

void Bot::UpdateView(float dt) {
    const PlayerController* player = PlayerController::Instance;
    const loom::Vector3 p = player->transform()->position();
    if (hasLast_ && dt > 0) {
        const float v = (p.z - lastPosition_.z) / dt;
        view_.speed = view_.speed * 0.8f + v * 0.2f;
    }
    view_.position = p;
    view_.maxXMove = player->maxXMove;
}

// The finger moves towards where the character should be, as fast as a hand drags; a finger that would
// leave the screen is lifted and put down again in the middle.
void Bot::Steer(float dt) {
    const float err = 1.0f - skill_;
    if (frames_ % kAimNoiseFrames == 0) aimNoise_ = random_.Gaussian() * 2.0f * err;
    // A careless player now and then drifts off somewhere for a while, whatever lies ahead.
    if (frames_ % kWanderFrames == 0 && random_.Chance(0.7f * err)) {
        wanderFor_ = kWanderFrames;
        wanderTo_ = (random_.Value() * 2.0f - 1.0f) * view_.maxXMove;
    }
    if (wanderFor_ > 0) {
        --wanderFor_;
        target_ = wanderTo_;
    } else if (--planIn_ <= 0) {
        target_ = brain_.ChooseTarget(view_, survey_) + aimNoise_;
        planIn_ = 1 + static_cast<int>(std::lround(12 * err));
    }
    const float width = static_cast<float>(loom::Screen::width());
    const float maxStep = width * (1.2f + 2.8f * skill_) * dt;
    const float step = Mathf::Clamp((target_ - view_.position.x) * PixelsPerUnit(), -maxStep, maxStep);
    const float next = fingerX_ + step;
    if (next < kEdge || next > width - kEdge) {
        Lift();
        return;
    }
    fingerX_ = next;
    builder().TouchMoved(fingerId_, {fingerX_, fingerY_});
}

void Bot::OnFinishGame(bool bWin) {
    current_.run = ++finishedRuns_;
    current_.won = bWin;
    if (const LevelManager* manager = LevelManager::Instance) current_.diamonds = manager->DiamondAmount();
    const PlayerController* player = PlayerController::Instance;
    current_.multiplier = bWin && player ? player->diamondMultiplier : 0;
    if (const DressManager* dress = DressManager::Instance) current_.dressAmount = dress->DressAmount;
    current_.duration = loom::Time::time() - startTime_;
    phase_ = Phase::RunOver;
    frames_ = 0;
    if (onRunFinished_) onRunFinished_(current_);
}

// After a look at the finish screen, the next level: the bot taps the screen's next (or retry) button
// where it is drawn, as a person does — a touch down on it, lifted on the next frame. Should the main
// menu be up instead (the run was left), its play button is tapped the same way.
void Bot::AfterRun() {
    if (fingerDown_) {
        Lift();
        return;
    }
    if (frames_ < kAfterRunFrames || hand_) return;  // a hand leaves the screens to the editor
    if (motor_ && motor_->IsPlaying()) {
        phase_ = Phase::WaitingForRun;
        frames_ = 0;
        return;
    }
    const UIManager* ui = UIManager::Instance;
    if (!ui) return;
    const loom::UIButton* button = DrawnButton(ui->viewFinish.get());
    if (!button) button = DrawnButton(ui->viewMain.get());
    if (!button || frames_ % kTapEveryFrames != 0) return;
    const loom::Vector2 at = button->rect()->screenRect().center();
    fingerX_ = at.x;
    fingerY_ = at.y;
    ++fingerId_;
    builder().TouchBegan(fingerId_, at);
    fingerDown_ = true;
}

// The first button of a fully shown screen that was drawn in the last frame and can be pressed.
const loom::UIButton* Bot::DrawnButton(const loom::UIView* view) {
    if (!view || view->state() != loom::UIViewState::Visible) return nullptr;
    buttons_.clear();
    view->gameObject()->GetComponentsInChildren(buttons_);
    for (const loom::UIButton* b : buttons_)
        if (b->interactable && b->rect() && b->rect()->laidOut()) return b;
    return nullptr;
}

// ---- the finger ------------------------------------------------------------------------------------

// Pixels of drag per unit of steering: the input controller turns joystickMaxMove pixels (1000 on a
// 1080-wide screen) into a step of 2, which moves the character by twice its steering range.
float Bot::PixelsPerUnit() const {
    const float drag = kReferenceDrag * static_cast<float>(loom::Screen::width()) / kReferenceWidth;
    return drag / (2.0f * std::fmax(view_.maxXMove, 0.1f));
}

// The finger goes down where it can reach both edges of the track by dragging.
void Bot::PressAt(float characterX) {
    const float width = static_cast<float>(loom::Screen::width());
    const float maxX = PlayerController::Instance ? PlayerController::Instance->maxXMove : 4.9f;
    view_.maxXMove = maxX;
    fingerX_ = Mathf::Clamp(width * 0.5f + characterX * PixelsPerUnit(), kEdge, width - kEdge);
    fingerY_ = static_cast<float>(loom::Screen::height()) * 0.3f;
    ++fingerId_;
    builder().TouchBegan(fingerId_, {fingerX_, fingerY_});
    fingerDown_ = true;
}

void Bot::Lift() {
    builder().TouchEnded(fingerId_, {fingerX_, fingerY_});
    fingerDown_ = false;
}

}  // namespace loomline

// The finish screen: panels, banking, and the hair progress fill.
#include "game/ui/ViewFinishController.h"

#include <charconv>
#include <cmath>

#include "game/analytics/AnalyticsManager.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"
#include "platform/render/Texture.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline {

namespace {
constexpr int kLastHairLevel = 12;       // levels after it show no hair picture
constexpr float kFillPerSecond = 0.5f;   // half a picture per second of frame time
constexpr float kClearAfter = 0.4f;      // seconds a full picture keeps its "100%"
// Seconds from a new game being prepared until both panels are switched off.
constexpr float kPanelsResetAfter = 0.2f;
}  // namespace

void ViewFinishController::OnEnable() {
    // Each source is checked by itself, so a missing hub, motor, view or button costs only its own
    // subscriptions. The two finish events share OnLevelCompleted, which banks diamonds on every
    // call, so a run is expected to raise one of them once.
    if (LevelController* hub = LevelManager::Hub()) {
        subscriptions_ += hub->OnLevelFailed.Add(this, &ViewFinishController::OnLevelFailed);
        subscriptions_ += hub->OnPlayerAtPodiumWhenLevelFinished.Add(this, &ViewFinishController::OnLevelCompleted);
        subscriptions_ += hub->OnPlayerAtLowerFinish.Add(this, &ViewFinishController::OnLevelCompleted);
        subscriptions_ += hub->OnDiamondAmountChanged.Add(this, &ViewFinishController::OnDiamondAmountChanged);
    }
    if (GameMotor* m = GameMotor::Instance) subscriptions_ += m->OnPrepareNewGame.Add(this, &ViewFinishController::OnPrepareNewGame);
    if (view) subscriptions_ += view->OnVisibilityChanged.Add(this, &ViewFinishController::OnVisibilityChanged);
    // Both buttons lead to the same handler; which level comes next is not decided here.
    if (buttonNext) subscriptions_ += buttonNext->onClick.Add(this, &ViewFinishController::OnButtonPlayClick);
    if (buttonRetry) subscriptions_ += buttonRetry->onClick.Add(this, &ViewFinishController::OnButtonPlayClick);
}

void ViewFinishController::OnDisable() {
    subscriptions_.Clear();
}

void ViewFinishController::OnDiamondAmountChanged(int amount) {
    // Kept as well as shown, because OnLevelCompleted multiplies this amount at the end of the
    // run.
    diamondAmount = amount;
    if (diamondText) diamondText->SetNumber(amount);
}

void ViewFinishController::OnLevelFailed() {
    if (winPanelScreen) winPanelScreen->SetActive(false);
    if (losePanelScreen) losePanelScreen->SetActive(true);
    // OnShow reports this name, so it has to be set before the view becomes fully visible.
    screenName = AnalyticsScreenName::Lose;
}

void ViewFinishController::OnLevelCompleted() {
    if (losePanelScreen) losePanelScreen->SetActive(false);
    if (winPanelScreen) winPanelScreen->SetActive(true);
    screenName = AnalyticsScreenName::Win;
    // Without a player the multiplier is 0: nothing is added to the store and the screen shows 0.
    const int m = PlayerController::Instance ? PlayerController::Instance->diamondMultiplier : 0;
    // Widened before multiplying, since 100000 × 50000 is 5000000000, more than a 32-bit integer
    // holds.
    const long long product = static_cast<long long>(diamondAmount) * m;
    loom::KeyValueStore& store = loom::KeyValueStore::Main();
    // The total is clamped to what the store's integer holds, so a huge count never wraps negative.
    const long long total = std::min<long long>(store.GetCount("diamond") + product, 2147483647LL);
    // With 1200 stored, 30 diamonds and a multiplier of 4, this writes 1320.
    store.SetInt("diamond", static_cast<int>(total));
    if (multiplierText) {
        char buf[32];
        // to_chars adds no terminator but returns the end of what it wrote, so the text's length
        // is p - buf. Two integers of up to 11 characters and the 4 bytes between them come to 26,
        // within the 32 of the buffer.
        char* p = std::to_chars(buf, buf + 12, diamondAmount).ptr;
        const char times[] = " \xC3\x97 ";  // " × "
        for (const char* c = times; *c; ++c) *p++ = *c;
        p = std::to_chars(p, buf + sizeof buf, m).ptr;
        multiplierText->SetText({buf, static_cast<std::size_t>(p - buf)});
    }
    // Replaces the collected count with the multiplied one, 30 becoming 120 at a multiplier of 4.
    // It has to follow the banking and the multiplier text, which both need the count as
    // collected.
    OnDiamondAmountChanged(static_cast<int>(std::min<long long>(product, 2147483647LL)));
    SetHairUI();
}

int ViewFinishController::GetHairIndexByLevel(int level) {
    // Two levels share a picture: 1 and 2 give index 1, 3 and 4 give 2, 11 and 12 give 6. Index 0
    // is not used for levels from 1 up.
    return static_cast<int>(std::floor((level - 1) * 0.5)) + 1;
}

void ViewFinishController::SetHairUI() {
    const LevelManager* manager = LevelManager::Instance;
    if (!hairImage || !manager || !manager->datas) return;
    // Works with the number one below the current nLevelNumber; a current number of 1 gives 0,
    // which hides the block.
    const int level = manager->datas->nLevelNumber - 1;
    loom::Transform* block = hairImage->transform()->parent();
    if (level > kLastHairLevel || level < 1) {
        // Switching off the parent hides the picture together with whatever else sits under that
        // parent.
        if (block) block->gameObject()->SetActive(false);
        return;
    }
    if (block) block->gameObject()->SetActive(true);
    const int index = GetHairIndexByLevel(level);
    // If the list is too short for the index, the image keeps the sprite it has.
    if (index >= 0 && index < static_cast<int>(hairUISprites.size())) hairImage->sprite = hairUISprites[static_cast<std::size_t>(index)];
    // An odd level fills the first half of its picture and the even one after it the second: level
    // 3 starts at 0, level 4 at 0.5.
    const float s = level % 2 == 0 ? 0.5f : 0.0f;
    StartCoroutine(FillSpriteAmount(s));
    loom::Log::Infof("{}   level {}", s, level);
}

void ViewFinishController::SetPercent(float amount) {
    if (!percentText) return;
    char buf[16];
    // Rounded down, so 0.757 reads "75%".
    char* p = std::to_chars(buf, buf + 12, static_cast<int>(std::floor(amount * 100))).ptr;
    *p++ = '%';
    percentText->SetText({buf, static_cast<std::size_t>(p - buf)});
}

loom::Coroutine ViewFinishController::FillSpriteAmount(float startingFillAmount) {
    float c = startingFillAmount;
    // Comparing floats for equality works here because SetHairUI passes exactly 0 or 0.5, and both
    // are exact in binary. Either way half a picture is filled, which takes about a second.
    const float target = startingFillAmount == 0.5f ? 1.0f : 0.5f;
    if (hairImage) hairImage->fillAmount = c;
    SetPercent(c);
    while (c < target) {
        // Waiting before adding lets the starting amount be seen for a frame.
        co_await endOfFrame;
        c += loom::Time::deltaTime() * kFillPerSecond;
        if (hairImage) hairImage->fillAmount = c;
        SetPercent(c);
    }
    // The last step can overshoot, as 0.49 + 0.02 gives 0.51, so the fill is set to the exact
    // target.
    if (hairImage) hairImage->fillAmount = target;
    // A half-filled picture keeps its "50%" on screen; only a full one goes on to have its text
    // cleared.
    if (target != 1.0f) {
        SetPercent(target);
        co_return;
    }
    co_await loom::WaitForSeconds{kClearAfter};
    if (percentText) percentText->SetText("");
}

void ViewFinishController::OnPrepareNewGame(bool) { StartCoroutine(HidePanelsSoon()); }

loom::Coroutine ViewFinishController::HidePanelsSoon() {
    // The panels are looked up after the wait, so one that is missing by then is skipped.
    co_await loom::WaitForSeconds{kPanelsResetAfter};
    if (winPanelScreen) winPanelScreen->SetActive(false);
    if (losePanelScreen) losePanelScreen->SetActive(false);
}

void ViewFinishController::OnVisibilityChanged(float f) {
    // Partial values during a transition are ignored, and so is a full value in any state but
    // Visible, so a visit is reported only for a screen that is completely up.
    if (view && f == 1.0f && view->state() == loom::UIViewState::Visible) OnShow();
}

void ViewFinishController::OnShow() { AnalyticsManager::ScreenVisit(screenName); }

void ViewFinishController::OnButtonPlayClick() {
    if (GameMotor* m = GameMotor::Instance) m->StartGameInstantly(false);
}

// The code above checks each of these references before using it and bounds the sprite index, so a
// scene may leave some unset and lose only that part of the screen.
LOOM_COMPONENT(ViewFinishController) {
    r.Field("view", &ViewFinishController::view);
    r.Field("winPanelScreen", &ViewFinishController::winPanelScreen);
    r.Field("losePanelScreen", &ViewFinishController::losePanelScreen);
    r.Field("diamondText", &ViewFinishController::diamondText);
    r.Field("hairImage", &ViewFinishController::hairImage);
    r.Field("hairUISprites", &ViewFinishController::hairUISprites);
    r.Field("percentText", &ViewFinishController::percentText);
    r.Field("buttonNext", &ViewFinishController::buttonNext);
    r.Field("buttonRetry", &ViewFinishController::buttonRetry);
    r.Field("multiplierText", &ViewFinishController::multiplierText);
}

}  // namespace loomline

// The play screen's labels, bar, hint and buttons.
#include "game/ui/ViewPlayController.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelSpawner.h"
#include "game/player/InputController.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline {

namespace {
// Keeps the play screen in step with a run by reacting to events from the game motor, the level
// hub, the input controller, its own view and its buttons. Preparation resets the labels, hides
// the score and pause panel and unlocks leaving; the start shows the hint, progress and score
// events then move the bar and text, and completion locks leaving until the next preparation. The
// handlers keep no run state of their own: level and score are read afresh from the level
// manager's data. Unset references are skipped.
constexpr float kHintSeconds = 3.0f;
}

void ViewPlayController::OnEnable() {
    if (GameMotor* m = GameMotor::Instance) {
        subscriptions_ += m->OnPrepareNewGame.Add(this, &ViewPlayController::OnPrepareNewGame);
        subscriptions_ += m->OnStartGame.Add(this, &ViewPlayController::OnStartGame);
    }
    // The hub is looked up once per enabling, so without one at this moment the bar, the score and
    // the lock at completion stay unbound until the component is enabled again.
    if (LevelController* hub = LevelManager::Hub()) {
        subscriptions_ += hub->OnLevelProgressValueChanged.Add(this, &ViewPlayController::OnLevelProgressValueChanged);
        subscriptions_ += hub->OnScoreValueUpdated.Add(this, &ViewPlayController::OnScoreValueChanged);
        subscriptions_ += hub->OnLevelCompleted.Add(this, &ViewPlayController::OnLevelCompleted);
    }
    subscriptions_ += InputController::OnGameStarted->Add(this, &ViewPlayController::GameStarted);
    if (view) subscriptions_ += view->OnVisibilityChanged.Add(this, &ViewPlayController::OnVisibilityChanged);
    if (buttonPause) subscriptions_ += buttonPause->onClick.Add(this, &ViewPlayController::OnButtonPauseClick);
    if (buttonExit) subscriptions_ += buttonExit->onClick.Add(this, &ViewPlayController::OnButtonExitClick);
    if (buttonPauseExit) subscriptions_ += buttonPauseExit->onClick.Add(this, &ViewPlayController::OnButtonExitClick);
    if (buttonResume) subscriptions_ += buttonResume->onClick.Add(this, &ViewPlayController::OnButtonResumeClick);
}

void ViewPlayController::OnDisable() {
    subscriptions_.Clear();
}

void ViewPlayController::OnPrepareNewGame(bool) {
    UpdateLevelLabels();
    if (balanceObject) balanceObject->SetActive(false);
    // This reads the stored total at preparation only; nothing else here refreshes the label
    // during the run.
    if (diamondText) diamondText->SetNumber(loom::KeyValueStore::Main().GetCount("diamond"));
    // A score of 0 that never moves is noise: the text shows only once the run has scored.
    if (textScore) textScore->gameObject()->SetActive(false);
    HidePausePanel();
    // Undoes the lock set by OnLevelCompleted; without it the pause and exit buttons would stay
    // dead in the next run.
    SetLeavingAllowed(true);
}

void ViewPlayController::OnLevelCompleted() { SetLeavingAllowed(false); }

void ViewPlayController::SetLeavingAllowed(bool allowed) {
    if (buttonPause) buttonPause->interactable = allowed;
    if (buttonExit) buttonExit->interactable = allowed;
}

void ViewPlayController::UpdateLevelLabels() {
    const LevelManager* manager = LevelManager::Instance;
    if (!manager || !manager->datas) return;
    const int n = manager->datas->nLevelNumber;
    if (textLevelFrom) textLevelFrom->SetNumber(n);
    // Widened before adding, so the largest int still gives a correct next level instead of
    // overflowing. Level 7 shows 7 and 8.
    if (textLevelTo) textLevelTo->SetNumber(static_cast<long long>(n) + 1);
}

void ViewPlayController::OnStartGame() { StartCoroutine(ShowControlsHelpers()); }

loom::Coroutine ViewPlayController::ShowControlsHelpers() {
    if (!goControlsHelpers) co_return;
    goControlsHelpers->SetActive(true);
    co_await loom::WaitForSeconds{kHintSeconds};
    // Tested again because the object may have been destroyed during the wait, which spans many
    // frames.
    if (goControlsHelpers) goControlsHelpers->SetActive(false);
}

void ViewPlayController::GameStarted() {
    if (!sliderLevelProgress) return;
    const LevelSpawner* spawner = LevelSpawner::Instance;
    sliderLevelProgress->minValue = 0;
    // The finish's z becomes the full end of the bar, and OnLevelProgressValueChanged passes its
    // values on unscaled, so they must use the same scale: with the finish at z 200, a value of 50
    // fills a quarter. Without a spawner, a finish platform or a child under it, the previous
    // maximum stays.
    if (spawner && spawner->finishPlatform && spawner->finishPlatform->childCount() > 0)
        sliderLevelProgress->maxValue = spawner->finishPlatform->GetChild(0)->position().z;
}

void ViewPlayController::OnLevelProgressValueChanged(float fVal) {
    if (sliderLevelProgress) sliderLevelProgress->SetValue(fVal);
}

void ViewPlayController::OnScoreValueChanged() {
    const LevelManager* manager = LevelManager::Instance;
    if (!textScore || !manager || !manager->datas) return;
    textScore->SetNumber(manager->datas->nScore);
    // Visibility follows the score both ways: 0 hides the text again, and a negative score would
    // still show.
    textScore->gameObject()->SetActive(manager->datas->nScore != 0);
}

void ViewPlayController::OnVisibilityChanged(float f) {
    if (!view) return;
    if (f == 1.0f && view->state() == loom::UIViewState::Visible) OnShow();
    else if (f == 0.0f && view->state() != loom::UIViewState::Visible) OnHide();
}

void ViewPlayController::OnShow() {
    loom::Log::Info("<color='green'>ViewPlayController OnShow</color>");
    AnalyticsManager::ScreenVisit(screenName);
}

void ViewPlayController::OnHide() { loom::Log::Info("<color='yellow'>ViewPlayController OnHide</color>"); }

void ViewPlayController::OnButtonPauseClick() {
    // The state is read straight after this call, so the panel depends on the pause having taken
    // effect by the time PauseGame returns.
    if (GameMotor* m = GameMotor::Instance) m->PauseGame();
    // The panel opens only when the game did pause (not on the finish screen's way in, say).
    if (viewPause && GameMotor::Instance && GameMotor::Instance->gameState == GameState::PAUSED) viewPause->Show(false);
}

void ViewPlayController::OnButtonResumeClick() {
    if (GameMotor* m = GameMotor::Instance) m->ResumeGame();
    HidePausePanel();
}

void ViewPlayController::OnButtonExitClick() {
    // The home button reaches this handler too, with no panel open; HidePausePanel then does
    // nothing.
    HidePausePanel();
    if (GameMotor* m = GameMotor::Instance) m->ExitGame(true);
}

void ViewPlayController::HidePausePanel() {
    // Skips a panel that is already hidden, so preparation, resume and exit can all call this
    // without checking first.
    if (viewPause && viewPause->state() != loom::UIViewState::Hidden) viewPause->Hide(false);
}

LOOM_COMPONENT(ViewPlayController) {
    r.Field("view", &ViewPlayController::view);
    r.Field("sliderLevelProgress", &ViewPlayController::sliderLevelProgress);
    r.Field("textLevelFrom", &ViewPlayController::textLevelFrom);
    r.Field("textLevelTo", &ViewPlayController::textLevelTo);
    r.Field("textScore", &ViewPlayController::textScore);
    r.Field("goControlsHelpers", &ViewPlayController::goControlsHelpers);
    r.Field("balanceObject", &ViewPlayController::balanceObject);
    r.Field("diamondText", &ViewPlayController::diamondText);
    r.Field("buttonPause", &ViewPlayController::buttonPause);
    r.Field("buttonExit", &ViewPlayController::buttonExit);
    r.Field("viewPause", &ViewPlayController::viewPause);
    r.Field("buttonResume", &ViewPlayController::buttonResume);
    r.Field("buttonPauseExit", &ViewPlayController::buttonPauseExit);
}

}  // namespace loomline

// UIManager: switches the game's five screens (loading, main menu, play, finish, settings) in step with
// the run: prepare shows the loading screen over whatever is up, ready-to-run hides it, start leaves only
// the play screen, finish only the finish screen, exit only the main menu. The settings screen opens and
// closes through its own buttons. Each screen's content is its own controller's business.
//
// Single instance (UIManager::Instance); runs at execution order -1 with GameMotor and LevelManager, so
// it is subscribed before the first game is prepared.
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIView.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class UIManager : public loom::Component {
public:
    static constexpr int kExecutionOrder = -1;
    static inline loom::PerContext<UIManager*> Instance;

    loom::Ref<loom::UIView> viewLoading;
    loom::Ref<loom::UIView> viewMain;
    loom::Ref<loom::UIView> viewPlay;
    loom::Ref<loom::UIView> viewFinish;
    loom::Ref<loom::UIView> viewSettings;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowView(loom::UIView* view, bool bInstantAction);
    void HideView(loom::UIView* view, bool bInstantAction);
    void HideVisibleViewsExcept(loom::UIView* view, bool bInstantAction);
    void ShowSolo(loom::UIView* view, bool bInstantAction);

    void OnPrepareNewGame(bool bIsRematch);
    void OnReadyToRun();
    void OnStartGame();
    void OnFinishGame(bool isWin);
    void OnExitGame();

private:
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

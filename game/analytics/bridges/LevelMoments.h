// LevelMoments: what the reporting bridges share — the three moments of a run they report (the first
// touch, the level failing, the level completed), subscribed while the component is enabled, and the two
// values they send: the level number of the run and the dress amount, both read at the moment.
#pragma once

#include <optional>

#include "game/flow/LevelController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class LevelMoments : public loom::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnStartGame() = 0;
    virtual void OnLevelFailed() = 0;
    virtual void OnLevelCompleted() = 0;

protected:
    // LevelManager.Instance.datas.nLevelNumber now; 0 in a scene without a level manager.
    static int LevelNumber();
    // DressManager.DressAmount × 100 in single precision; none while no character is in the level.
    static std::optional<float> DressPercent();

private:
    void StartGame() { OnStartGame(); }
    void LevelFailed() { OnLevelFailed(); }
    void LevelCompleted() { OnLevelCompleted(); }

    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

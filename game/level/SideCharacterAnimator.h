// SideCharacterAnimator: a spectator figure by the podium. It sits and waits ("Sitting Clap Wait"), and
// when the character reaches the podium it starts its cheer (trigger "Start") after its own random delay
// of up to a second, so a crowd does not move as one. Every new game sends it back to waiting and
// cancels a cheer still waiting.
#pragma once

#include "platform/animation/AnimatorId.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class GameMotor;
class LevelController;

class SideCharacterAnimator : public loom::Component {
public:
    static inline const loom::AnimatorId startName{"Start"};  // of assets/animators/Spectator.json
    static inline const loom::AnimatorId waitName{"Sitting Clap Wait"};
    static constexpr int kBaseLayer = 0;

    // Scene data: the figure's animation.
    loom::Ref<loom::Animator> animator;

    void OnEnable() override;
    void OnDisable() override;

    void PlayAnimation();
    void OnPrepareNewGame(bool isRematch);

private:
    loom::Coroutine WaitThenCheer();

    loom::Ref<LevelController> hub_;
    loom::Ref<GameMotor> motor_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

// HandHintAnimator: the drag hint's hand swings left and right along its track, showing the player the
// one gesture the game needs. It moves on unscaled time, so it keeps showing while the game waits.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class HandHintAnimator : public loom::Component {
public:
    float amplitude = 120;   // reference units either side of the centre
    float period = 1.6f;     // seconds for one swing there and back

    void OnEnable() override;
    void Update() override;

private:
    float startX_ = 0;
    float elapsed_ = 0;
    bool hasStart_ = false;
};

}  // namespace loomline

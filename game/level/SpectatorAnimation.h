// SpectatorAnimation: the two animation calls a spectator figure makes (play a state on a layer, set a
// trigger), behind one small interface. The figure's animation component implements it; the spectator
// never needs more of the animation system than this.
#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace loomline {

class SpectatorAnimation : public loom::Component {
public:
    virtual void Play(std::string_view stateName, int layer) = 0;
    virtual void SetTrigger(std::string_view triggerName) = 0;
};

}  // namespace loomline

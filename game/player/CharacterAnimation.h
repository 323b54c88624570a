// CharacterAnimation: what the player's movement needs of the character's animation — the walk starts
// at the first touch and at the start of the podium path. The animation controller (game/presentation)
// installs itself here: it watches the character from above, so the character names no class of its.
// With no animation installed the call does nothing.
#pragma once

#include "game/common/Installable.h"

namespace loomline {

class CharacterAnimation : public Installable<CharacterAnimation> {
public:
    virtual void StartWalking() = 0;

protected:
    ~CharacterAnimation() = default;
};

}  // namespace loomline

// CharacterAnimation: what the player's movement needs of the character's animation — the walk starts
// at the first touch and at the start of the podium path. The animation controller installs itself here
// in its Awake and leaves in its OnDestroy: it watches the character from above it (game/presentation),
// so the character names no class of its. With no animation installed the call does nothing.
#pragma once

namespace loomline {

class CharacterAnimation {
public:
    static inline CharacterAnimation* Instance = nullptr;

    virtual void StartWalking() = 0;

protected:
    ~CharacterAnimation() = default;
};

}  // namespace loomline

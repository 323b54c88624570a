// AirBallOfRopesColorSetter: gives a ball of yarn a colour of the level's cloth palette on its first
// frame. The colour is kept in the ball renderer's property block as "_Color"; the character reads it
// back when it collects the ball, and it decides the yarn colour of the dress.
//
// A ball of the shipped levels draws its colour at random. A ball placed in the level editor keeps the
// colour it was given there: the editor sets clothColorIndex, which a saved level template carries, so
// the ball has the same colour when the track is opened again or played. An index is kept rather than
// the colour itself, so the ball always wears a cloth colour (the dress finds its rim colour by it).
#pragma once

#include "platform/core/Component.h"

namespace loom {
class LoadContext;
}

namespace loomline {

class AirBallOfRopesColorSetter : public loom::Component {
public:
    static constexpr int kRandomColor = -1;

    // The entry of LevelManager::clothColors this ball wears; kRandomColor draws one. An index past the
    // palette (a palette made shorter since the level was saved) draws one as well.
    int clothColorIndex = kRandomColor;

    void Start() override;

    // The colour the ball wears, its palette entry applied now ("_Color" in a fresh property block);
    // false when the palette has no such entry.
    bool Wear(int index);

    static void CheckData(const AirBallOfRopesColorSetter& setter, loom::LoadContext& ctx);
};

}  // namespace loomline

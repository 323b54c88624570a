// AirBallOfRopesColorSetter: gives a ball of yarn a random colour of the level's cloth palette on its
// first frame. The colour is kept in the ball renderer's property block as "_Color"; the character reads
// it back when it collects the ball, and it decides the yarn colour of the dress.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class AirBallOfRopesColorSetter : public loom::Component {
public:
    void Start() override;
};

}  // namespace loomline

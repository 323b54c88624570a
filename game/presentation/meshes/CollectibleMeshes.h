// CollectibleMeshes: what the character picks up, centred on their origin.
//   "YarnBall"  a ball of yarn, radius 0.5, wound with strands and a loose end: 0 yarn (one colour,
//               set per ball through "_Color"); it casts the shadow of "YarnBallShadow"
//   "YarnBallShadow" the ball's outline as a plain low sphere, for the sun's shadow map
//   "Diamond"   a cut gem 0.7 across and 0.65 tall, flat facets for a sparkle under the toon light:
//               0 the gem
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class CollectibleMeshes {
public:
    static std::unique_ptr<loom::Mesh> YarnBall();
    static std::unique_ptr<loom::Mesh> YarnBallShadow();
    static std::unique_ptr<loom::Mesh> Diamond();
};

}  // namespace loomline

// AirBallOfRopesColorSetter: one palette draw, one colour.
#include "game/level/AirBallOfRopesColorSetter.h"

#include "game/flow/LevelManager.h"
#include "game/level/SingleColorSetter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/data/Reflect.h"
#include "platform/render/Renderer.h"

namespace loomline {

void AirBallOfRopesColorSetter::Start() {
    LevelManager* manager = LevelManager::Instance;
    // An empty palette must stop here: a count of 0 would still index element 0 below. The ball
    // then keeps its colour and no random draw is made.
    if (!manager || manager->clothColors.empty()) return;
    auto* renderer = GetComponent<loom::Renderer>();
    const int count = static_cast<int>(manager->clothColors.size());
    // The upper bound is exclusive, so a palette of 5 gives an index from 0 to 4.
    const loom::Color32 c = manager->clothColors[static_cast<std::size_t>(loom::Random::Range(0, count))];
    SingleColorSetter::Apply(renderer, loom::Color(c));
}

LOOM_COMPONENT(AirBallOfRopesColorSetter) {}

}  // namespace loomline

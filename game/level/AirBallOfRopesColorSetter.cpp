// AirBallOfRopesColorSetter: one palette draw (or the saved entry), one colour.
#include "game/level/AirBallOfRopesColorSetter.h"

#include <fmt/format.h>

#include "game/flow/LevelManager.h"
#include "game/level/SingleColorSetter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"
#include "platform/render/Renderer.h"

namespace loomline {

// The saved index is tried first. Wear refuses -1 and any index past the palette, and only then is
// one drawn, so a ball with a valid saved colour takes no draw from the random generator.
void AirBallOfRopesColorSetter::Start() {
    const LevelManager* manager = LevelManager::Instance;
    if (!manager || manager->clothColors.empty()) return;
    if (Wear(clothColorIndex)) return;
    Wear(loom::Random::Range(0, static_cast<int>(manager->clothColors.size())));
}

// The range check comes before any write, so a refused index leaves both clothColorIndex and the
// renderer unchanged. An accepted one is stored, so after a random draw the field holds the drawn
// entry instead of -1.
bool AirBallOfRopesColorSetter::Wear(int index) {
    const LevelManager* manager = LevelManager::Instance;
    if (!manager || index < 0 || index >= static_cast<int>(manager->clothColors.size())) return false;
    clothColorIndex = index;
    SingleColorSetter::Apply(GetComponent<loom::Renderer>(), loom::Color(manager->clothColors[static_cast<std::size_t>(index)]));
    return true;
}

void AirBallOfRopesColorSetter::CheckData(const AirBallOfRopesColorSetter& setter, loom::LoadContext& ctx) {
    // Only values below -1 fail. The palette's length belongs to LevelManager, so an index too
    // large for it passes here and is handled in Start.
    if (setter.clothColorIndex >= kRandomColor) return;
    auto at = ctx.At("clothColorIndex");
    ctx.Fail(fmt::format("expected a cloth colour index (0 or more), or -1 for a random one, got {}", setter.clothColorIndex));
}

LOOM_COMPONENT(AirBallOfRopesColorSetter) {
    r.Field("clothColorIndex", &AirBallOfRopesColorSetter::clothColorIndex);
    r.Check(&AirBallOfRopesColorSetter::CheckData);
}

}  // namespace loomline

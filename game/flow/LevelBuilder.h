// LevelBuilder: what the level lifecycle needs of whoever builds a level's objects — one call, made
// while a new game is prepared. The level spawner (game/level) is the builder and installs itself
// here, so the flow, which every part of the level stands on, names no class of the level's. A scene
// with no builder (a test scene, a tool) simply builds nothing.
#pragma once

#include "game/common/Installable.h"

namespace loomline {

class LevelBuilder : public Installable<LevelBuilder> {
public:
    virtual void SpawnLevel() = 0;

protected:
    ~LevelBuilder() = default;
};

}  // namespace loomline

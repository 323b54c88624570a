// LevelBuilder: what the level lifecycle needs of whoever builds a level's objects — one call, made
// while a new game is prepared. The level spawner (game/level) is the builder; it installs itself here
// in its Awake and leaves in its OnDestroy, so the flow, which every part of the level stands on, names
// no class of theirs. A scene with no builder (a test scene, a tool) simply builds nothing.
#pragma once

namespace loomline {

class LevelBuilder {
public:
    static inline LevelBuilder* Instance = nullptr;

    virtual void SpawnLevel() = 0;

protected:
    ~LevelBuilder() = default;
};

}  // namespace loomline

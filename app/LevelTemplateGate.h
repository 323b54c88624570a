// LevelTemplateGate: the level templates of a game scene pass the level validator's checks (the ones
// --check-levels runs) before a level is built from them. A template that breaks a rule the game relies
// on (no end marker, a drop with nothing below, a run that cannot be finished) would otherwise make a
// level that never ends; it is refused, like any bad data file, with one line naming the file and what
// is wrong, before the first frame of that scene.
#pragma once

#include <string>
#include <vector>

namespace loomline {
class LevelSpawner;
}

namespace loomline::app {

class LevelTemplateGate {
public:
    // The problems of the templates of the game scene now loaded, one line each ("file: problem");
    // empty when they pass, when there is no level spawner, or when this spawner was checked already.
    std::vector<std::string> CheckNewScene();

private:
    const LevelSpawner* checked_ = nullptr;
};

}  // namespace loomline::app

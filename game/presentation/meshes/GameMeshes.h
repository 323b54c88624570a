// GameMeshes: puts every mesh the game makes in code into the mesh library under its name, so data
// files say {"asset": "meshes/YarnBall"}. Registration runs when the game library loads; Names() lists
// them (the mesh tests check each one).
#pragma once

#include <string>
#include <vector>

namespace loomline {

class GameMeshes {
public:
    static bool RegisterAll();
    static const std::vector<std::string>& Names();
};

}  // namespace loomline

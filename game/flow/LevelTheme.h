// LevelTheme: one colour theme of the levels, authored as an entry of LevelManager's theme table: the
// candidate sky and fog colours, and the finish stairs' colours (each stair reads the entry at its own
// index; the table is shuffled in place every time the theme is chosen).
#pragma once

#include <vector>

#include "platform/math/Color32.h"

namespace loomline {

struct LevelTheme {
    std::vector<loom::Color32> acolSkyBoxColors;
    std::vector<loom::Color32> acolStairColors;

    // An entry left blank in the table; the theme at index 1 stands in for it.
    bool IsEmpty() const { return acolSkyBoxColors.empty() && acolStairColors.empty(); }
};

}  // namespace loomline

// SingleColorSetter: how several props colour a renderer with one colour: a fresh property block holding
// only "_Color", assigned to the renderer. Because the block is fresh, anything set earlier through a
// block on that renderer is dropped. Used by the yarn balls, the finish steps and the level editing tool.
#pragma once

#include "platform/math/Color.h"

namespace loom {
class Renderer;
}

namespace loomline {

class SingleColorSetter {
public:
    static void Apply(loom::Renderer* renderer, loom::Color color);
};

}  // namespace loomline

// StatsOverlay: the window's `--stats` readout, a line of small text in the top-left corner over the
// game (frames a second, frame-time percentiles, draw calls, triangles, render scale). It lives in the
// active scene as a canvas of its own, made again when the scene changes (the entry scene hands over to
// the game), and draws after the game's own screens; it takes no touches.
#pragma once

#include "platform/core/Ref.h"

namespace loom {
class Scene;
class UIText;
}  // namespace loom

namespace loomline::app {

class StatsOverlay {
public:
    // Shows `text` in the active scene.
    void Show(const char* text);

private:
    loom::Scene* scene_ = nullptr;
    loom::Ref<loom::UIText> label_;
};

}  // namespace loomline::app

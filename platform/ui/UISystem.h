// UISystem: the interface's part of every frame. Right after the input poll it takes the touches (and
// the primary mouse button) that land on a control or a blocking backdrop: the control is pressed, held
// and released by them, and the game's input no longer sees them — pressing pause neither starts nor
// steers a run. At the animation point it steps the views' show and hide animations on unscaled time;
// at the render point it lays the canvases out into their frame's quads, which the renderer draws after
// the 3D scene (and which the next frame's touches are tested against).
#pragma once

#include <array>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/InputFrame.h"
#include "platform/ui/UILayout.h"

namespace loom {

class UISelectable;

class UISystem final : public EngineSystem {
public:
    void AfterInput() override;
    void Animate() override;
    void Render() override;

    // Lays out now, for the current screen size (tests, and the first frame before anything was drawn).
    void LayoutNow();

    const UILayout& layout() const { return layout_; }

private:
    struct Capture {
        bool active = false;
        int fingerId = 0;
        Ref<UISelectable> target;  // null: a backdrop holds the finger
    };
    // Returns whether the UI takes this pointer event (and handles it).
    bool Route(Capture& c, bool began, bool held, bool ended, bool canceled, Vector2 p);
    Capture* Find(int fingerId);
    Capture* FreeSlot();

    UILayout layout_;
    std::array<Capture, InputFrame::kMaxTouches> touches_{};
    Capture mouse_;
    InputFrame filtered_;
};

}  // namespace loom

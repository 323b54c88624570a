// InputSource: the base of every input backend — the window (mouse and keys), the browser (touches),
// input scripts, the bot. A backend is an EngineSystem; between frames it reports device events to
// builder(), and in PollInput (the first step of each frame) it calls Publish(), which makes the next
// frame out of them and hands it to Input. A window backend, for instance:
//     void PollInput() override { glfwPollEvents(); Publish(); }   // callbacks call builder().MouseDown(0) ...
// Only one source should publish per frame (but for a second hand, PublishOver); a recorder
// (InputRecorder) added after it writes it down.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputFrameBuilder.h"

namespace loom {

class InputSource : public EngineSystem {
public:
    InputFrameBuilder& builder() { return builder_; }

protected:
    void Publish() {
        builder_.TakeFrame(frame_);
        Input::BeginFrame(frame_);
    }
    // Publishes this source's fingers, mouse and screen over the keys and the wheel of the frame a source
    // before it published this frame: a second hand (a bot) playing while a window or a script keeps
    // the keyboard.
    void PublishOver() {
        const InputFrame& under = Input::frame();
        builder_.TakeFrame(frame_);
        frame_.keysHeld = under.keysHeld;
        frame_.keysPressed = under.keysPressed;
        frame_.keysReleased = under.keysReleased;
        frame_.mouseScrollDelta = under.mouseScrollDelta;
        Input::BeginFrame(frame_);
    }

private:
    InputFrameBuilder builder_;
    InputFrame frame_;
};

}  // namespace loom

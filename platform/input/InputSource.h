// InputSource: the base of every input backend — the window (mouse and keys), the browser (touches),
// input scripts, the bot. A backend is an EngineSystem; between frames it reports device events to
// builder(), and in PollInput (the first step of each frame) it calls Publish(), which makes the next
// frame out of them and hands it to Input. A window backend, for instance:
//     void PollInput() override { glfwPollEvents(); Publish(); }   // callbacks call builder().MouseDown(0) ...
// Only one source should publish per frame; a recorder (InputRecorder) added after it writes it down.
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

private:
    InputFrameBuilder builder_;
    InputFrame frame_;
};

}  // namespace loom

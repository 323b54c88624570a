// ScriptedInput: the next line's events on the line's first frame, nothing on its repeats.
#include "platform/input/ScriptedInput.h"

namespace loom {

void ScriptedInput::PollInput() {
    if (!finished()) {
        const InputScript::Line& line = script_.lines()[line_];
        if (repeatDone_ == 0)
            for (const InputEvent& e : line.events) InputScript::Apply(e, builder());  // checked when loaded
        if (++repeatDone_ >= line.repeat) {
            ++line_;
            repeatDone_ = 0;
        }
        ++played_;
    }
    Publish();
}

}  // namespace loom

// InputScriptWriter: the other direction of InputScript — the events that turn one frame into the next,
// and the text of a script line. Playing the written events through an InputFrameBuilder rebuilds the
// same frames, which is what makes recordings replay exactly.
#pragma once

#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputFrame.h"

namespace loom {

class InputScriptWriter {
public:
    // Appends to `out` the events that lead from frame `prev` to frame `cur`, in script order: screen,
    // fingers, mouse, keys.
    static void EventsBetween(const InputFrame& prev, const InputFrame& cur, std::vector<InputEvent>& out);
    // Appends one script line (with its newline): the events separated by "; ", "-" for none, and
    // " *N" when the line stands for more than one frame.
    static void AppendLine(std::string& out, const std::vector<InputEvent>& events, int repeat);
    static void AppendEvent(std::string& out, const InputEvent& e);
};

}  // namespace loom

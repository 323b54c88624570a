// LevelDebugger: debug keys for trying levels. L fails the running level, W completes it, Y marks the
// current level number as the last and the highest finished level (so the next run starts one further).
// Beside the level editor, L and W act only on a run of the track being tried.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class LevelDebugger : public loom::Component {
public:
    void Update() override;
};

}  // namespace loomline

// SceneLife: questions about an object's life the game asks of the scene. A level being cleared is
// destroyed at the end of the frame, but until then its components still hear the events of the level
// being built in the same frame; they use this to stay out of it.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace loomline {

class SceneLife {
public:
    // True when the object or one of its ancestors is to be destroyed at the end of this frame.
    static bool IsBeingDestroyed(const loom::GameObject& go) {
        for (const loom::Transform* t = go.transform(); t; t = t->parent())
            if (go.scene()->IsDestroyPending(t->gameObject())) return true;
        return false;
    }
};

}  // namespace loomline

// Installable<T>: the base of an interface a lower subsystem declares so it can call into a higher one
// without naming it (the level lifecycle asks the level spawner to build a level, the player asks the
// character's animation to walk). The implementing component installs itself in its Awake and
// uninstalls itself in its OnDestroy; the caller finds it as T::Instance, null while none is installed
// (a test scene, a tool), and then does nothing. Each engine context (each game session) has its own.
#pragma once

#include "platform/core/EngineContext.h"

namespace loomline {

template <typename T>
class Installable {
public:
    static inline loom::PerContext<T*> Instance;

    static void Install(T* implementation) { Instance = implementation; }
    // Only the installed one uninstalls: a newer implementation stays.
    static void Uninstall(const T* implementation) {
        if (Instance == implementation) Instance = nullptr;
    }

protected:
    ~Installable() = default;
};

}  // namespace loomline

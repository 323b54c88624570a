// CameraShakeHook: how the level lifecycle asks the gameplay camera to shake without knowing the camera's
// class. The camera controller subscribes its ShakeCamera(delay, duration, strength, vibrato, randomness,
// fadeOut) while it is enabled; with no camera in the scene a request shakes nothing.
#pragma once

#include "platform/core/Event.h"

namespace loomline {

class CameraShakeHook {
public:
    // Seconds, seconds, world units, shake movements, degrees, fade out.
    using ShakeCameraDelegate = loom::Event<float, float, float, int, float, bool>;
    static inline ShakeCameraDelegate OnShakeCameraRequested;

    static void ShakeCamera(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                            bool bFadeOut) {
        OnShakeCameraRequested.Raise(fDelay, fDuration, fStrength, nVibrato, fRandomness, bFadeOut);
    }
};

}  // namespace loomline

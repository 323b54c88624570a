// CameraShake: what the level lifecycle needs of the gameplay camera — a shake when a level fails. The
// camera controller (game/presentation) installs itself here, so the flow names no class of the
// presentation's. A scene without the gameplay camera (a test scene, a tool) has nothing to shake.
#pragma once

#include "game/common/Installable.h"

namespace loomline {

class CameraShake : public Installable<CameraShake> {
public:
    // Seconds, seconds, world units, shake movements, degrees, fade out.
    virtual void ShakeCamera(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                             bool bFadeOut) = 0;

protected:
    ~CameraShake() = default;
};

}  // namespace loomline

// HapticsHelper: the game's one entry point for vibration. Each moment that should be felt calls one
// named pulse; the pulses are dropped while the player has vibration switched off in the settings. The
// continuous vibration felt while gliding is not subject to that switch.
#pragma once

namespace loomline {

class HapticsHelper {
public:
    static void ShortLightPulse();  // yarn or a diamond collected
    static void MidLightPulse();    // an obstacle hit, a colour door passed
    static void LevelFail();
    static void LevelSuccess();
    static void StartContinuousHaptic();  // gliding starts
    static void StopContinous();          // gliding ends; harmless when nothing runs

    // Whether a gated pulse would play now: the vibration switch reads above 0.
    static bool VibrationAllowed();
};

}  // namespace loomline

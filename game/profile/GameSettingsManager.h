// GameSettingsManager: the player's switches (music, sound effects, vibration), one stored integer each,
// above 0 meaning on. Nothing is cached: every read goes to the store, so a value written elsewhere is
// seen at once. Writing the value a switch already has does nothing at all (no write, no event).
//
// Single instance (GameSettingsManager::Instance, set in Awake).
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace loomline {

class GameSettingsManager : public loom::Component {
public:
    static inline loom::PerContext<GameSettingsManager*> Instance;

    static constexpr const char* kMusicEnabledKey = "MusicEnabled";
    static constexpr const char* kSfxEnabledKey = "SfxEnabled";
    static constexpr const char* kVibrationEnabledKey = "VibrationEnabled";

    using OnMusicActivationChangedDelegate = loom::Event<>;
    using OnSfxActivationChangedDelegate = loom::Event<>;

    // Listeners read the new value through the getter.
    OnMusicActivationChangedDelegate OnMusicActivationChanged;
    OnSfxActivationChangedDelegate OnSfxActivationChanged;

    void Awake() override;
    void OnDestroy() override;

    int GetMusicIsEnabled() const;
    int GetSoundFxIsEnabled() const;
    int GetVibrationIsEnabled() const;

    // Any integer is stored as given.
    void SetMusicIsEnabled(int nEnabled);
    void SetSoundFxIsEnabled(int nEnabled);
    void SetVibrationIsEnabled(int nEnabled);

private:
    // Stores the value unless it is already stored; returns whether it changed.
    static bool WriteSwitch(const char* key, int nEnabled);
};

}  // namespace loomline

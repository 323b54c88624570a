// AudioManager: the game's background music. Each state of the run has its track (menu, run, paused,
// finished), looped on one music source; the passing states keep whatever plays. The music switch of
// the settings pauses the music when the player turns it off and starts the current track again when
// they turn it on; while it is off, tracks are still set on the source but nothing starts.
//
// Single instance of the game scene (AudioManager::Instance, set in Awake). Sound effects are
// SoundEffectsPlayer's; this class controls the music alone.
#pragma once

#include "game/flow/GameState.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class AudioClip;
class AudioSource;
}  // namespace loom

namespace loomline {

class GameMotor;
class GameSettingsManager;

class AudioManager : public loom::Component {
public:
    static inline loom::PerContext<AudioManager*> Instance;

    bool bIsMusicEnabled = true;
    float fMusicVolume = 0.3f;  // scene data: given to the music source whenever a track is set
    loom::Ref<loom::AudioSource> asBackgroundMusic;  // on this object, added in Awake
    loom::AudioClip* Track_Menu_BackgroundMusic = nullptr;
    loom::AudioClip* Track_InGame_Run_Normal = nullptr;
    loom::AudioClip* Track_InGame_Paused = nullptr;
    loom::AudioClip* Track_InGame_Finished = nullptr;

    // Adds the music source and applies the stored music switch (nothing plays yet: no track is set).
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void EnableMusic(bool bEnabled);
    void SetBackgroudMusic(loom::AudioClip* ac, bool bPlay);
    // Starts the source when it has a clip, music is on and it is not playing. `bReset` changes nothing.
    void PlayBackgroudMusic(bool bReset);
    // Logs "PauseBackgroudMusic" (always), then pauses the source if it plays.
    void PauseBackgroudMusic();

    void OnStateChange(GameState gsOld, GameState gsNew);
    void OnMusicActivationChanged();

private:
    // The track for a state; null for the states that keep the current one.
    loom::AudioClip* TrackFor(GameState state) const;
    static bool MusicSwitchOn();

    loom::Ref<GameMotor> motor_;  // the ones subscribed to, so OnDisable leaves the same ones
    loom::Ref<GameSettingsManager> settings_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

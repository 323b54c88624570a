// AudioManager: the state-to-track table and the music switch.
#include "game/audio/AudioManager.h"

#include "game/flow/GameMotor.h"
#include "game/profile/GameSettingsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Reflect.h"

namespace loomline {

// Drives one looping music source from two inputs: the run's state changes, which choose the clip,
// and the music switch, which decides whether it may sound. Both end in PlayBackgroudMusic, which
// checks clip, switch and playing state before it starts anything. Awake must come first, since it
// creates the source that the other methods reach through asBackgroundMusic.
void AudioManager::Awake() {
    Instance = this;
    asBackgroundMusic = gameObject()->AddComponent<loom::AudioSource>();
    EnableMusic(MusicSwitchOn());
}

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Both instances are looked up again on each enable. One that is absent at that moment is skipped,
// and its event stays unheard until the next enable.
void AudioManager::OnEnable() {
    motor_ = GameMotor::Instance;
    if (GameMotor* motor = motor_.get()) subscriptions_ += motor->OnStateChange.Add(this, &AudioManager::OnStateChange);
    settings_ = GameSettingsManager::Instance;
    if (GameSettingsManager* settings = settings_.get())
        subscriptions_ += settings->OnMusicActivationChanged.Add(this, &AudioManager::OnMusicActivationChanged);
}

void AudioManager::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
    settings_ = nullptr;
}

// Without the settings component the switch reads as its default, on.
bool AudioManager::MusicSwitchOn() {
    return !GameSettingsManager::Instance || GameSettingsManager::Instance->GetMusicIsEnabled() > 0;
}

void AudioManager::OnMusicActivationChanged() { EnableMusic(MusicSwitchOn()); }

void AudioManager::EnableMusic(bool bEnabled) {
    // Stored before the call below, because PlayBackgroudMusic reads this flag and would refuse to
    // start on the old value.
    bIsMusicEnabled = bEnabled;
    if (bEnabled) PlayBackgroudMusic(false);
    else PauseBackgroudMusic();
}

void AudioManager::PlayBackgroudMusic(bool /*bReset*/) {
    loom::AudioSource* source = asBackgroundMusic.get();
    // The playing check makes repeated calls harmless: a source already playing gets no second
    // Play.
    if (source && source->clip && bIsMusicEnabled && !source->isPlaying()) source->Play();
}

void AudioManager::PauseBackgroudMusic() {
    loom::Log::Info("PauseBackgroudMusic");
    loom::AudioSource* source = asBackgroundMusic.get();
    if (source && source->clip && source->isPlaying()) source->Pause();
}

void AudioManager::SetBackgroudMusic(loom::AudioClip* ac, bool bPlay) {
    loom::AudioSource* source = asBackgroundMusic.get();
    // A null clip returns before any change, so the current clip, volume and loop setting stay as
    // they are.
    if (!ac || !source) return;
    // The clip is set even while music is off; EnableMusic(true) later starts whichever clip was
    // set last.
    source->clip = ac;
    source->volume = fMusicVolume;
    source->loop = true;
    if (bPlay) PlayBackgroudMusic(false);
}

loom::AudioClip* AudioManager::TrackFor(GameState state) const {
    switch (state) {
    case GameState::NONE:
    case GameState::INITIALIZED: return Track_Menu_BackgroundMusic;
    case GameState::PLAYING:
    case GameState::PLAYING_TUTORIAL: return Track_InGame_Run_Normal;
    case GameState::PAUSED:
    case GameState::RESUMING:
    case GameState::REVIVEING: return Track_InGame_Paused;
    case GameState::FINISHED_WAITING_USER_ACTION:
    case GameState::FINISHED: return Track_InGame_Finished;
    // Null makes OnStateChange leave the source alone. Going from FINISHED to PREPARING_NEW_GAME,
    // for example, keeps the finished track on the source.
    case GameState::INITIALIZING:
    case GameState::PREPARING_NEW_GAME:
    case GameState::READY_TO_RUN:
    case GameState::STARTING_TO_RUN: return nullptr;
    }
    // A value matching no case ends here and is treated like a passing state.
    return nullptr;
}

void AudioManager::OnStateChange(GameState /*gsOld*/, GameState gsNew) {
    // A mapped state whose track is missing skips silently, as SetBackgroudMusic does.
    if (loom::AudioClip* track = TrackFor(gsNew)) SetBackgroudMusic(track, true);
}

LOOM_COMPONENT(AudioManager) {
    r.Field("fMusicVolume", &AudioManager::fMusicVolume);
    r.Field("Track_Menu_BackgroundMusic", &AudioManager::Track_Menu_BackgroundMusic);
    r.Field("Track_InGame_Run_Normal", &AudioManager::Track_InGame_Run_Normal);
    r.Field("Track_InGame_Paused", &AudioManager::Track_InGame_Paused);
    r.Field("Track_InGame_Finished", &AudioManager::Track_InGame_Finished);
}

}  // namespace loomline

// SoundEffectsPlayer: which moment of the run plays which effect, and the sound switch.
#include "game/audio/SoundEffectsPlayer.h"

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/profile/GameSettingsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/math/Color.h"

namespace loomline {

// Maps events of a run to clips and plays them on four sources added in Awake. The pickup,
// obstacle and door handlers ask InRun first, then call PlayEffect, which checks the sound switch
// and gets a source from VoiceFor. The switch is cached in bIsSfxEnabled and refreshed by
// OnSfxActivationChanged, both on the settings' event and on each enable.
void SoundEffectsPlayer::Awake() {
    for (auto& voice : voices_) voice = gameObject()->AddComponent<loom::AudioSource>();
    // Decoded now, where a device is open, so the first pickup of a run does not wait for it.
    for (loom::AudioClip* clip : {yarnCollectedClip, diamondCollectedClip, obstacleHitClip, correctDoorClip,
                                  wrongDoorClip, scissorsClip, levelWonClip, levelLostClip})
        if (clip) clip->buffer();
}

void SoundEffectsPlayer::OnEnable() {
    motor_ = GameMotor::Instance;
    if (GameMotor* motor = motor_.get()) subscriptions_ += motor->OnFinishGame.Add(this, &SoundEffectsPlayer::OnFinishGame);
    settings_ = GameSettingsManager::Instance;
    if (GameSettingsManager* settings = settings_.get())
        subscriptions_ += settings->OnSfxActivationChanged.Add(this, &SoundEffectsPlayer::OnSfxActivationChanged);
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get()) {
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &SoundEffectsPlayer::OnBallOfRopeCollected);
        subscriptions_ += hub->OnDiamondAmountChanged.Add(this, &SoundEffectsPlayer::OnDiamondAmountChanged);
        subscriptions_ += hub->OnObstacleHit.Add(this, &SoundEffectsPlayer::OnObstacleHit);
        subscriptions_ += hub->OnPlayerPassedDoors.Add(this, &SoundEffectsPlayer::OnPlayerPassedDoors);
    }
    OnSfxActivationChanged();
}

void SoundEffectsPlayer::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
    settings_ = nullptr;
    hub_ = nullptr;
}

void SoundEffectsPlayer::OnSfxActivationChanged() {
    // Without the settings component the switch reads as its default, on.
    const GameSettingsManager* settings = settings_.get();
    bIsSfxEnabled = !settings || settings->GetSoundFxIsEnabled() > 0;
    if (!bIsSfxEnabled) {
        // Drops a scissors sound still waiting. PlayEffect would refuse it while the switch is
        // off, but if the player turned the switch off and on again within 0.25 seconds, it would
        // otherwise still sound.
        StopAllCoroutines();
        StopAll();
    }
}

void SoundEffectsPlayer::StopAll() {
    for (auto& voice : voices_)
        if (loom::AudioSource* v = voice.get()) v->Stop();
}

// A free voice that last played this clip (it keeps the decoded clip attached), else any free voice,
// else the one whose turn it is.
loom::AudioSource* SoundEffectsPlayer::VoiceFor(const loom::AudioClip* clip) {
    loom::AudioSource* freeVoice = nullptr;
    for (auto& ref : voices_) {
        loom::AudioSource* v = ref.get();
        if (!v || v->isPlaying()) continue;
        // An exact match wins even over an earlier free voice: if voices 0 and 1 are both free and
        // voice 1 holds this clip, voice 0 is only remembered in freeVoice and voice 1 is
        // returned.
        if (v->clip == clip) return v;
        if (!freeVoice) freeVoice = v;
    }
    if (freeVoice) return freeVoice;
    loom::AudioSource* voice = voices_[static_cast<std::size_t>(nextVoice_)].get();
    // The turn advances only when no voice was free, going 0, 1, 2, 3 and then (3 + 1) % 4 = 0.
    // Repeated takeovers are thus spread over the voices instead of cutting off the same one each
    // time.
    nextVoice_ = (nextVoice_ + 1) % kVoices;
    return voice;
}

bool SoundEffectsPlayer::PlayEffect(loom::AudioClip* clip) {
    if (!bIsSfxEnabled || !clip) return false;
    loom::AudioSource* voice = VoiceFor(clip);
    // VoiceFor can still return null when the voice whose turn it is no longer exists.
    if (!voice) return false;
    voice->clip = clip;
    voice->volume = fEffectsVolume;
    voice->loop = false;
    // The voice may have been taken while still sounding, so its old effect is ended before the
    // new one starts.
    voice->Stop();
    voice->Play();
    return true;
}

// The level's set-up raises the same events as the run (its first yarn colour, the count reset to 0)
// while the state is still preparing: only a run in progress sounds.
bool SoundEffectsPlayer::InRun() const {
    const GameMotor* motor = motor_.get();
    return motor && motor->IsPlaying();
}

void SoundEffectsPlayer::OnBallOfRopeCollected(loom::Color) {
    if (InRun()) PlayEffect(yarnCollectedClip);
}

void SoundEffectsPlayer::OnDiamondAmountChanged(int amount) {
    const bool gained = amount > lastDiamondAmount_;
    // Recorded even outside a run, so that the set-up's reset counts. If a level ends at 12 and
    // the set-up reports 0, the next pickup gives 1 > 0 and sounds; with the 12 still remembered,
    // 1 > 12 would be silent. A falling or unchanged amount makes no sound.
    lastDiamondAmount_ = amount;
    if (gained && InRun()) PlayEffect(diamondCollectedClip);
}

void SoundEffectsPlayer::OnObstacleHit() {
    if (InRun()) PlayEffect(obstacleHitClip);
}

void SoundEffectsPlayer::OnPlayerPassedDoors(bool isCorrect) {
    if (!InRun()) return;
    if (isCorrect) {
        PlayEffect(correctDoorClip);
    } else if (PlayEffect(wrongDoorClip)) {
        // The scissors are scheduled only if the buzz really played, so a missing wrongDoorClip or
        // a switched-off sound leaves them out as well.
        StartCoroutine(WaitThenScissors());
    }
}

loom::Coroutine SoundEffectsPlayer::WaitThenScissors() {
    co_await loom::WaitForSeconds{kScissorsDelay};
    // PlayEffect tests the switch again after the wait, but InRun is not asked again, so the
    // scissors can still sound if the run ended during the delay.
    PlayEffect(scissorsClip);
}

// InRun is not asked here, so the result sounds whether or not the motor still counts as playing
// when it raises the event.
void SoundEffectsPlayer::OnFinishGame(bool bWin) { PlayEffect(bWin ? levelWonClip : levelLostClip); }

// bIsSfxEnabled is not registered, because OnEnable works it out afresh from the settings.
LOOM_COMPONENT(SoundEffectsPlayer) {
    r.Field("fEffectsVolume", &SoundEffectsPlayer::fEffectsVolume);
    r.Field("yarnCollectedClip", &SoundEffectsPlayer::yarnCollectedClip);
    r.Field("diamondCollectedClip", &SoundEffectsPlayer::diamondCollectedClip);
    r.Field("obstacleHitClip", &SoundEffectsPlayer::obstacleHitClip);
    r.Field("correctDoorClip", &SoundEffectsPlayer::correctDoorClip);
    r.Field("wrongDoorClip", &SoundEffectsPlayer::wrongDoorClip);
    r.Field("scissorsClip", &SoundEffectsPlayer::scissorsClip);
    r.Field("levelWonClip", &SoundEffectsPlayer::levelWonClip);
    r.Field("levelLostClip", &SoundEffectsPlayer::levelLostClip);
}

}  // namespace loomline

// SoundEffectsPlayer: the short sounds of a run — yarn and diamonds collected, an obstacle hit, the
// correct and the wrong door (and the scissors that follow a wrong one), the level won or lost. They
// play only while the sound switch of the settings ("SfxEnabled") is on; turning it off also silences
// what is still ringing. The music switch has nothing to do with them.
//
// Effects play on a few voices of their own, so quick pickups overlap instead of cutting each other
// off; a free voice that played the same effect before is taken first. Only what happens during a run sounds: the level's set-up (which announces
// its first yarn colour and a zero diamond count) stays quiet.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class AudioClip;
class AudioSource;
struct Color;
}  // namespace loom

namespace loomline {

class GameMotor;
class GameSettingsManager;
class LevelController;

class SoundEffectsPlayer : public loom::Component {
public:
    static constexpr int kVoices = 4;
    static constexpr float kScissorsDelay = 0.25f;  // seconds after the wrong door's buzz

    // Scene data.
    float fEffectsVolume = 0.8f;
    loom::AudioClip* yarnCollectedClip = nullptr;
    loom::AudioClip* diamondCollectedClip = nullptr;
    loom::AudioClip* obstacleHitClip = nullptr;
    loom::AudioClip* correctDoorClip = nullptr;
    loom::AudioClip* wrongDoorClip = nullptr;
    loom::AudioClip* scissorsClip = nullptr;
    loom::AudioClip* levelWonClip = nullptr;
    loom::AudioClip* levelLostClip = nullptr;

    bool bIsSfxEnabled = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays `clip` on the next voice when effects are on; returns whether it played.
    bool PlayEffect(loom::AudioClip* clip);

    void OnSfxActivationChanged();
    void OnBallOfRopeCollected(loom::Color color);
    void OnDiamondAmountChanged(int amount);
    void OnObstacleHit();
    void OnPlayerPassedDoors(bool isCorrect);
    void OnFinishGame(bool bWin);

private:
    bool InRun() const;
    loom::AudioSource* VoiceFor(const loom::AudioClip* clip);
    void StopAll();
    loom::Coroutine WaitThenScissors();

    std::array<loom::Ref<loom::AudioSource>, kVoices> voices_;
    int nextVoice_ = 0;
    int lastDiamondAmount_ = 0;
    loom::Ref<GameMotor> motor_;
    loom::Ref<GameSettingsManager> settings_;
    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

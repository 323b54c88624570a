// SoundEffectsPlayer: each moment of a run plays its own effect, heard only while the sound switch is
// on (the music switch changes nothing about them), a wrong door is followed by the scissors, and the
// level's set-up stays quiet.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/audio/AudioFixture.h"

namespace loomline::testing {
namespace {

using loom::testing::kSilence;

class EffectsTest : public AudioTest {
protected:
    // A run in progress with the music off, so whatever is heard is an effect.
    void StartRun() {
        store.SetInt("MusicEnabled", 0);
        BuildWithAudio();
        FirstFrame();
        ASSERT_TRUE(motor->IsPlaying());
        ears.Settle(*engine);
    }
    bool Sounding(loom::AudioClip* clip) const {
        const auto now = SoundingEffects();
        return std::find(now.begin(), now.end(), clip) != now.end();
    }
};

TEST_F(EffectsTest, AnEffectIsHeardOnlyWhileTheSoundSwitchIsOn) {
    StartRun();
    EXPECT_LT(Seconds(0.3), kSilence);
    ears.Forget();
    hub().ObstacleHit();
    EXPECT_GT(Seconds(0.3), 0.01);
    EXPECT_GT(loom::testing::Follows(ears.heard(), *effects->obstacleHitClip), 0.8);

    Seconds(1.0);
    GameSettingsManager::Instance->SetSoundFxIsEnabled(0);
    hub().ObstacleHit();
    hub().ChangeDiamondAmount(3);
    EXPECT_TRUE(SoundingEffects().empty());
    EXPECT_LT(Seconds(0.5), kSilence);

    GameSettingsManager::Instance->SetSoundFxIsEnabled(1);
    hub().ChangeDiamondAmount(4);
    EXPECT_GT(Seconds(0.3), 0.01);
}

TEST_F(EffectsTest, TurningTheSoundOffSilencesWhatStillRings) {
    StartRun();
    hub().PlayerPassedDoor(true);
    Seconds(0.1);
    GameSettingsManager::Instance->SetSoundFxIsEnabled(0);
    EXPECT_TRUE(SoundingEffects().empty());
    ears.Settle(*engine);
    EXPECT_LT(Seconds(0.3), kSilence);
}

TEST_F(EffectsTest, EachMomentOfTheRunPlaysItsEffect) {
    StartRun();
    struct Case {
        const char* moment;
        std::function<void()> happen;
        loom::AudioClip* SoundEffectsPlayer::*clip;
    };
    const Case cases[] = {
        {"yarn", [&] { hub().BallOfRopeCollected(loom::Color::red()); }, &SoundEffectsPlayer::yarnCollectedClip},
        {"diamond", [&] { hub().ChangeDiamondAmount(1); }, &SoundEffectsPlayer::diamondCollectedClip},
        {"obstacle", [&] { hub().ObstacleHit(); }, &SoundEffectsPlayer::obstacleHitClip},
        {"correct door", [&] { hub().PlayerPassedDoor(true); }, &SoundEffectsPlayer::correctDoorClip},
        {"wrong door", [&] { hub().PlayerPassedDoor(false); }, &SoundEffectsPlayer::wrongDoorClip},
    };
    for (const Case& c : cases) {
        for (loom::AudioSource* s : loom::AudioSource::All())
            if (s->gameObject() == effects->gameObject()) s->Stop();
        c.happen();
        EXPECT_EQ(SoundingEffects(), std::vector<loom::AudioClip*>{effects->*c.clip}) << c.moment;
    }
    // The scissors follow the wrong door's buzz a quarter of a second later.
    EXPECT_FALSE(Sounding(effects->scissorsClip));
    Seconds(SoundEffectsPlayer::kScissorsDelay + 0.05);
    EXPECT_TRUE(Sounding(effects->scissorsClip));
}

TEST_F(EffectsTest, TheEndOfTheRunSoundsWonOrLostAndCollectingMoreStillSounds) {
    StartRun();
    motor->FinishGame(true);
    EXPECT_TRUE(Sounding(effects->levelWonClip));
    EXPECT_FALSE(Sounding(effects->levelLostClip));
    motor->StartGameInstantly(false);
    hub().FailLevel();  // LevelManager finishes the run at once, lost
    EXPECT_TRUE(Sounding(effects->levelLostClip));
}

TEST_F(EffectsTest, TheLevelsSetUpIsQuiet) {
    StartRun();
    Seconds(3.0);  // let the start settle
    motor->FinishGame(true);
    Seconds(4.0);
    ASSERT_TRUE(SoundingEffects().empty());
    // A new level announces its first yarn colour and a zero count while it is prepared: no sound.
    motor->PrepareNewGame(false);
    hub().BallOfRopeCollected(loom::Color::blue());
    hub().ChangeDiamondAmount(0);
    EXPECT_TRUE(SoundingEffects().empty());
    motor->StartGame();
    hub().ChangeDiamondAmount(0);  // a count that did not grow is no pickup
    EXPECT_TRUE(SoundingEffects().empty());
}

TEST_F(EffectsTest, QuickPickupsOverlapOnTheirOwnVoices) {
    StartRun();
    for (int i = 1; i <= SoundEffectsPlayer::kVoices; ++i) hub().ChangeDiamondAmount(i);
    EXPECT_EQ(SoundingEffects().size(), static_cast<std::size_t>(SoundEffectsPlayer::kVoices));
}

}  // namespace
}  // namespace loomline::testing

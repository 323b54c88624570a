// AudioManager, heard through the loopback device in the game's flow: the run track after the state
// becomes PLAYING, silence and "PauseBackgroudMusic" with the music off, the passing states keeping the
// track, the switch turned on playing the track set meanwhile, and the table of states and tracks.
#include <gtest/gtest.h>

#include "tests/unit/audio/AudioFixture.h"

namespace loomline::testing {
namespace {

using loom::testing::Follows;
using loom::testing::kSilence;

std::size_t PauseLines() {
    std::size_t n = 0;
    for (const auto& line : loom::Log::Record()) n += line.text == "PauseBackgroudMusic";
    return n;
}

TEST_F(AudioTest, WithMusicOnTheRunTrackIsHeardOncePlaying) {
    BuildWithAudio();
    FirstFrame();  // INITIALIZED (menu) … PLAYING (run), all in LevelManager's first frame
    ASSERT_EQ(motor->gameState, GameState::PLAYING);
    ears.Forget();
    EXPECT_GT(Seconds(1.0), 0.01);
    EXPECT_GT(Follows(ears.heard(), *run), 0.8);  // the run track, from its start
    EXPECT_LT(Follows(ears.heard(), *menu), 0.3);  // and not the menu's
    EXPECT_FLOAT_EQ(music->asBackgroundMusic->volume, music->fMusicVolume);
    EXPECT_TRUE(music->asBackgroundMusic->loop);
}

TEST_F(AudioTest, WithMusicOffTheGameIsSilentAndThePauseIsLogged) {
    store.SetInt("MusicEnabled", 0);
    BuildWithAudio();
    EXPECT_EQ(PauseLines(), 1u);  // at start-up, before any track: written once all the same
    FirstFrame();
    EXPECT_EQ(music->asBackgroundMusic->clip, run);  // set, not started
    EXPECT_LT(Seconds(1.0), kSilence);

    // Switching the music on plays the track that was set meanwhile.
    GameSettingsManager::Instance->SetMusicIsEnabled(1);
    ears.Forget();
    EXPECT_GT(Seconds(1.0), 0.01);
    EXPECT_GT(Follows(ears.heard(), *run), 0.8);
}

TEST_F(AudioTest, TurningTheMusicOffPausesItAndOnResumesWhereItWas) {
    BuildWithAudio();
    FirstFrame();
    Seconds(2.0);  // two seconds of the run track heard
    GameSettingsManager::Instance->SetMusicIsEnabled(0);
    EXPECT_EQ(PauseLines(), 1u);
    ears.Settle(*engine);
    EXPECT_LT(Seconds(0.5), kSilence);
    GameSettingsManager::Instance->SetMusicIsEnabled(2);  // any value above 0 is on
    ears.Forget();
    EXPECT_GT(Seconds(1.0), 0.01);
    EXPECT_GT(Follows(ears.heard(), *run, 2.0), 0.8);  // from where it paused

    // Off while nothing plays still writes the line.
    GameSettingsManager::Instance->SetMusicIsEnabled(0);
    music->asBackgroundMusic->Stop();
    music->EnableMusic(false);
    EXPECT_EQ(PauseLines(), 3u);
}

TEST_F(AudioTest, APreparationKeepsTheTrackThatPlays) {
    BuildWithAudio();
    FirstFrame();
    motor->FinishGame(true);
    Seconds(1.0);
    ASSERT_EQ(music->asBackgroundMusic->clip, finished);
    const float before = music->asBackgroundMusic->time();
    motor->ExitGame(true);  // NONE (menu), then PREPARING_NEW_GAME and READY_TO_RUN: the menu goes on
    ASSERT_EQ(motor->gameState, GameState::READY_TO_RUN);
    EXPECT_EQ(music->asBackgroundMusic->clip, menu);
    Seconds(1.0);
    const float menuAt = music->asBackgroundMusic->time();
    EXPECT_NEAR(menuAt, 1.0f, 0.05f);  // started at NONE and not restarted by the passing states
    motor->PrepareNewGame(false);  // refused in READY_TO_RUN: nothing changes
    motor->SetState(GameState::PREPARING_NEW_GAME);
    ears.Forget();
    EXPECT_GT(Seconds(0.5), 0.01);
    EXPECT_EQ(music->asBackgroundMusic->clip, menu);
    EXPECT_GT(Follows(ears.heard(), *menu, menuAt), 0.8);
    EXPECT_GT(before, 0.9f);
}

TEST_F(AudioTest, EachStateHasItsTrackAndThePassingStatesKeepTheCurrentOne) {
    BuildWithAudio();
    struct Case {
        GameState state;
        loom::AudioClip* track;  // null: keeps what was set before
    };
    const Case cases[] = {
        {GameState::NONE, menu},
        {GameState::INITIALIZING, nullptr},
        {GameState::INITIALIZED, menu},
        {GameState::PREPARING_NEW_GAME, nullptr},
        {GameState::PLAYING, run},
        {GameState::PLAYING_TUTORIAL, run},
        {GameState::PAUSED, paused},
        {GameState::FINISHED_WAITING_USER_ACTION, finished},
        {GameState::FINISHED, finished},
        {GameState::RESUMING, paused},
        {GameState::REVIVEING, paused},
        {GameState::READY_TO_RUN, nullptr},
        {GameState::STARTING_TO_RUN, nullptr},
    };
    for (const Case& c : cases) {
        for (loom::AudioClip* before : {menu, finished}) {
            music->SetBackgroudMusic(before, true);
            motor->SetState(c.state);
            loom::AudioClip* want = c.track ? c.track : before;
            EXPECT_EQ(music->asBackgroundMusic->clip, want) << ToString(c.state);
            EXPECT_TRUE(music->asBackgroundMusic->isPlaying()) << ToString(c.state);
        }
    }
}

TEST_F(AudioTest, PausingTheRunSwitchesToThePauseTrackAndResumingBack) {
    BuildWithAudio();
    FirstFrame();
    Seconds(0.5);
    motor->PauseGame();
    ears.Forget();
    Seconds(1.0);
    EXPECT_GT(Follows(ears.heard(), *paused, 0), 0.8);
    motor->ResumeGame();  // RESUMING keeps the pause track, PLAYING brings the run back
    EXPECT_EQ(music->asBackgroundMusic->clip, run);
    ears.Forget();
    Seconds(0.5);
    EXPECT_GT(Follows(ears.heard(), *run, 0), 0.8);
}

}  // namespace
}  // namespace loomline::testing

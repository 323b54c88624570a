// ParticleController: the two waves of the podium celebration, the prepare that cancels a waiting
// second wave and clears both, and the endings that celebrate nothing.
#include <gtest/gtest.h>

#include "tests/unit/audio/AudioFixture.h"

namespace loomline::testing {
namespace {

// Each test begins in a run already in play, ends the level through hub(), and then reads from the
// two particle systems whether they play and how many particles they hold. After SetUp, time moves
// only through Frames, so waits are counted in frames of 1/60 s.
class CelebrationTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        BuildWithAudio();
        FirstFrame();
        ASSERT_TRUE(motor->IsPlaying());
    }
    void Frames(int n) { engine->RunFrames(n); }
};

TEST_F(CelebrationTest, ThePodiumPlaysTheFirstWaveAtOnceAndTheSecondHalfASecondLater) {
    EXPECT_TRUE(confetti->isStopped());
    hub().CompleteLevel();
    hub().PlayerAtPodium();
    EXPECT_TRUE(confetti->isPlaying());
    EXPECT_TRUE(fireworks->isStopped());
    EXPECT_TRUE(particles->delayedFinishParticleRoutine);
    Frames(29);  // 29/60 s: still waiting
    EXPECT_TRUE(fireworks->isStopped());
    // 31 frames in all, about 0.517 s: just past the half second, with one frame to spare beyond
    // the boundary at 30.
    Frames(2);
    EXPECT_TRUE(fireworks->isPlaying());
}

TEST_F(CelebrationTest, APrepareDuringTheHalfSecondCancelsTheSecondWaveAndClearsTheFirst) {
    hub().CompleteLevel();
    hub().PlayerAtPodium();
    Frames(15);
    ASSERT_GT(confetti->particleCount(), 0);
    motor->StartGameInstantly(false);  // the finish view's play button
    EXPECT_EQ(confetti->particleCount(), 0);
    EXPECT_TRUE(confetti->isStopped());
    Frames(60);
    EXPECT_TRUE(fireworks->isStopped());  // the waiting wave never came
    EXPECT_EQ(fireworks->particleCount(), 0);
}

TEST_F(CelebrationTest, APrepareAfterBothWavesClearsTheirParticles) {
    hub().CompleteLevel();
    hub().PlayerAtPodium();
    Frames(60);
    ASSERT_GT(fireworks->particleCount(), 0);
    motor->StartGameInstantly(false);
    // Particles live 5 s and only one second has gone, so none has died of age and zero means they
    // were cleared.
    EXPECT_EQ(confetti->particleCount(), 0);
    EXPECT_EQ(fireworks->particleCount(), 0);
    EXPECT_TRUE(fireworks->isStopped());
}

TEST_F(CelebrationTest, AFailedLevelOrALowerFinishStepCelebratesNothing) {
    for (const char* ending : {"failed", "lower step"}) {
        if (ending[0] == 'f') hub().FailLevel();
        else {
            hub().CompleteLevel();
            hub().PlayerAtLowerFinish();
        }
        // 1.5 s, long enough for a delayed wave to show as well.
        Frames(90);
        EXPECT_TRUE(confetti->isStopped()) << ending;
        EXPECT_TRUE(fireworks->isStopped()) << ending;
        EXPECT_EQ(confetti->particleCount() + fireworks->particleCount(), 0) << ending;
        // Starts a new run, so the second ending also happens during play.
        motor->StartGameInstantly(false);
    }
}

}  // namespace
}  // namespace loomline::testing

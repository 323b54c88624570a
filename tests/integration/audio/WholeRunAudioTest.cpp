// A whole run of the real game scene, played by the bot and heard through the loopback device: the run
// track from the first frame of play, effects on the way, the celebration at the podium and the finish
// track after it — the game as a player hears and sees its end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/audio/AudioManager.h"
#include "game/audio/ParticleController.h"
#include "game/flow/GameMotor.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/support/GameRun.h"
#include "tests/support/Listening.h"

namespace loomline::testing {
namespace {

constexpr int kRate = 44100;

double Rms(const std::vector<std::int16_t>& mix) {
    double sum = 0;
    for (std::int16_t s : mix) sum += (s / 32768.0) * (s / 32768.0);
    return std::sqrt(sum / static_cast<double>(mix.size()));
}

TEST(WholeRunAudio, TheBotsRunSoundsAndEndsInACelebration) {
    LOOM_SKIP_WITHOUT_LOOPBACK_AUDIO();
    ASSERT_TRUE(loom::AudioDevice::OpenLoopback(kRate));
    {
        GameRun run;
        std::vector<std::int16_t> mix(static_cast<std::size_t>(kRate / 60) * 2);
        std::set<std::string> effectsHeard;
        int silentPlayingFrames = 0, playingFrames = 0, celebrationFrames = 0;
        for (int f = 0; f < 60 * 120 && run.runs.empty(); ++f) {
            run.Frame();
            loom::AudioDevice::RenderLoopback(mix);
            const GameMotor* motor = GameMotor::Instance;
            ASSERT_NE(motor, nullptr);
            if (motor->IsPlaying()) {
                ++playingFrames;
                silentPlayingFrames += Rms(mix) < 0.001;
                EXPECT_EQ(AudioManager::Instance->asBackgroundMusic->clip, AudioManager::Instance->Track_InGame_Run_Normal);
            }
            for (loom::AudioSource* s : loom::AudioSource::All())
                if (s->isPlaying() && s->gameObject()->name() == "SoundEffects") effectsHeard.insert(s->clip->name());
            if (const ParticleController* fx = ParticleController::Instance)
                for (const auto& ps : fx->finishParticlesStartWhenFinish)
                    if (ps.get() && ps->particleCount() > 0) {
                        ++celebrationFrames;
                        break;
                    }
        }
        ASSERT_EQ(run.runs.size(), 1u);
        EXPECT_TRUE(run.runs[0].won);
        EXPECT_GT(playingFrames, 600);
        EXPECT_EQ(silentPlayingFrames, 0);  // music under every frame of the run
        EXPECT_TRUE(effectsHeard.count("Yarn")) << "yarn is collected on every level";
        EXPECT_TRUE(effectsHeard.count("Won"));
        if (run.runs[0].multiplier == 10) EXPECT_GT(celebrationFrames, 0);
        else EXPECT_EQ(celebrationFrames, 0);
        EXPECT_EQ(AudioManager::Instance->asBackgroundMusic->clip, AudioManager::Instance->Track_InGame_Finished);
    }
    loom::AudioDevice::Close();
}

}  // namespace
}  // namespace loomline::testing

// The character is seen: the skilled bot plays levels 1 to 10 and every tenth frame from her first step
// to the finish screen is drawn small, as the game's camera sees it, twice: once whole and once without
// her renderers. Where the two differ she shows. She must show in at least 98 % of those frames (doors,
// gates, the drop and the staircase included), and no frame may be more than 80 % one colour (a camera
// inside a step or a wall filling the view). The sun's shadows are off for both drawings, so that her
// shadow is not taken for her; whatever is drawn see-through in front of her stays so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "game/flow/GameMotor.h"
#include "game/player/PlayerController.h"
#include "game/presentation/CamFollower.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/EglOffscreenContext.h"
#include "platform/render/gl/PngWriter.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

constexpr int kWidth = 72, kHeight = 128;  // the phone's portrait shape, small enough to draw 3000 times
constexpr int kEvery = 10;                 // frames between samples
constexpr int kLevels = 10;
constexpr int kShownPixels = 4;  // pixels that must differ for her to count as seen
constexpr int kChannelStep = 20; // a channel moving by more than this is a different pixel

struct Tally {
    int sampled = 0, seen = 0, flat = 0;
    std::vector<std::string> hidden;  // "run 3 frame 1234" of the frames she did not show in
};

class Sampler {
public:
    Sampler() : target_(kWidth, kHeight) {}
    bool Init(std::string& error) { return target_.complete() && renderer_.Init(error); }

    // Draws the frame whole and without her; counts whether she shows and whether one colour fills it.
    void Sample(loom::Scene& scene, const loom::Camera& camera, loom::Transform& character, Tally& tally,
                const std::string& where) {
        Draw(scene, camera, whole_);
        std::vector<loom::Renderer*> hers;
        character.gameObject()->GetComponentsInChildren(hers);
        for (loom::Renderer* r : hers) r->setEnabled(false);
        Draw(scene, camera, without_);
        for (loom::Renderer* r : hers) r->setEnabled(true);
        int differing = 0;
        for (std::size_t i = 0; i < whole_.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(whole_[i + c] - without_[i + c]) > kChannelStep) {
                    ++differing;
                    break;
                }
        ++tally.sampled;
        if (differing >= kShownPixels) ++tally.seen;
        else tally.hidden.push_back(where);
        if (LargestColourShare() > 0.8) {
            ++tally.flat;
            std::string error;
            loom::gl::PngWriter::Write(std::string(LOOM_BINARY_DIR) + "/flat_" + std::to_string(tally.flat) + ".png",
                                       kWidth, kHeight, whole_, error);
        }
    }

private:
    void Draw(loom::Scene& scene, const loom::Camera& camera, std::vector<std::uint8_t>& into) {
        const bool shadows = loom::RenderSettings::shadows();
        loom::RenderSettings::setShadows(false);
        target_.Bind();
        renderer_.Render(scene, camera, kWidth, kHeight);
        target_.ReadPixels(into);
        loom::RenderSettings::setShadows(shadows);
    }
    // The share of the picture taken by its most common colour (channels in steps of 16).
    double LargestColourShare() const {
        std::unordered_map<std::uint32_t, int> counts;
        int best = 0;
        for (std::size_t i = 0; i < whole_.size(); i += 4) {
            const std::uint32_t key = (whole_[i] >> 4) << 8 | (whole_[i + 1] >> 4) << 4 | (whole_[i + 2] >> 4);
            best = std::max(best, ++counts[key]);
        }
        return static_cast<double>(best) / (kWidth * kHeight);
    }

    loom::gl::RenderTarget target_;
    loom::gl::SceneRenderer renderer_;
    std::vector<std::uint8_t> whole_, without_;
};

TEST(CharacterVisibility, SheIsSeenInNearlyEveryFrameFromHerFirstStepToTheFinishScreen) {
    std::string error;
    auto context = loom::gl::EglOffscreenContext::Create(error);
    if (!context) GTEST_SKIP() << "no offscreen GL here: " << error;
    Sampler sampler;
    ASSERT_TRUE(sampler.Init(error)) << error;
    GameRun run;
    Tally tally;
    for (int frame = 0; run.finished < kLevels && frame < kLevels * 60 * 120; ++frame) {
        run.Frame();
        if (frame % kEvery != 0) continue;
        const PlayerController* player = PlayerController::Instance;
        const GameMotor* motor = GameMotor::Instance;
        const CamFollower* follower = CamFollower::Instance;
        loom::Transform* character = follower ? follower->objectToFollow.get() : nullptr;
        const loom::Camera* camera = follower ? follower->GetComponent<loom::Camera>() : nullptr;
        if (!player || !motor || !character || !camera || !player->isGameStarted ||
            motor->gameState != GameState::PLAYING)
            continue;
        sampler.Sample(run.scene(), *camera, *character, tally, fmt::format("run {} frame {}", run.finished + 1, frame));
    }
    ::testing::Test::RecordProperty("seen", fmt::format("{} of {}", tally.seen, tally.sampled));
    ASSERT_EQ(run.finished, kLevels);
    ASSERT_GT(tally.sampled, kLevels * 100) << "too few frames sampled to say anything";
    std::string hidden;
    for (std::size_t i = 0; i < tally.hidden.size() && i < 20; ++i) hidden += tally.hidden[i] + "; ";
    EXPECT_GE(tally.seen, tally.sampled * 0.98) << tally.seen << " of " << tally.sampled << " frames; hidden in " << hidden;
    EXPECT_EQ(tally.flat, 0) << "frames more than 80 % one colour (flat_N.png in the build folder)";
}

}  // namespace
}  // namespace loomline::testing

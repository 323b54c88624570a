// The dress takes the colour of the yarn: the shipped game, drawn offscreen by the program itself
// (`loomline --screenshot`), starts the first level in its starting colour; the player taps to start,
// the character walks into the yarn ball ahead of it, and a moment later the dress is drawn in that
// ball's colour.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "tests/support/ChildProcess.h"

namespace loomline::testing {
namespace {

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-dress-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        std::ofstream(dir_ / "tap.txt") << "- *20\nmouse down 270 480\n- *3\nmouse up 270 480\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The game's picture after `frames` frames, with a tap at frame 20.
    std::unique_ptr<loom::Texture> Shot(int frames) {
        const std::filesystem::path png = dir_ / ("frame" + std::to_string(frames) + ".png");
        const std::string command = std::string(LOOM_EXE) + " --screenshot " + png.string() + " --frames " +
                                    std::to_string(frames) + " --input " + (dir_ / "tap.txt").string() +
                                    " --store " + (dir_ / ("s" + std::to_string(frames) + ".db")).string() +
                                    " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::string error;
        auto t = loom::Texture::LoadFromFile(png.string(), error);
        EXPECT_TRUE(t) << error;
        return t;
    }

    std::filesystem::path dir_;
};

// Hue in degrees of the saturated pixels in a box (pixels from the picture's top-left), averaged as
// directions so that reds on both sides of 0 do not cancel out.
struct Patch {
    float hue = 0;
    int count = 0;
};
Patch HueOf(const loom::Texture& t, int x0, int y0, int x1, int y1) {
    float sx = 0, sy = 0;
    Patch p;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const loom::Color c = t.GetPixel(x, t.height() - 1 - y);
            const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi - lo < 0.25f) continue;  // the track, the skin, the sky
            float h;
            if (hi == c.r) h = std::fmod((c.g - c.b) / (hi - lo), 6.0f);
            else if (hi == c.g) h = (c.b - c.r) / (hi - lo) + 2;
            else h = (c.r - c.g) / (hi - lo) + 4;
            const float rad = h * 60.0f * 3.14159265f / 180.0f;
            sx += std::cos(rad);
            sy += std::sin(rad);
            ++p.count;
        }
    p.hue = std::fmod(std::atan2(sy, sx) * 180.0f / 3.14159265f + 360.0f, 360.0f);
    return p;
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

TEST_F(Pictures, AfterCollectingAYarnBallTheDressIsDrawnInItsColour) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    // Frame 60: standing at the start in the starting colour, the yarn ball ahead on the track.
    const auto before = Shot(60);
    // Frame 170: the ball has been walked into a good second ago.
    const auto after = Shot(170);
    ASSERT_TRUE(before && after);
    const Patch ball = HueOf(*before, 250, 412, 290, 452);
    const Patch dressBefore = HueOf(*before, 230, 580, 310, 660);
    const Patch dressAfter = HueOf(*after, 230, 580, 310, 660);
    ASSERT_GT(ball.count, 200) << "no yarn ball ahead";
    ASSERT_GT(dressBefore.count, 1000);
    ASSERT_GT(dressAfter.count, 1000);
    EXPECT_GT(HueDistance(dressBefore.hue, ball.hue), 40) << "the starting colour should differ from the ball's";
    EXPECT_LT(HueDistance(dressAfter.hue, ball.hue), 12) << "dress " << dressAfter.hue << ", ball " << ball.hue;
}

}  // namespace
}  // namespace loomline::testing

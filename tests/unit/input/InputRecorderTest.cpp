// Recording: what a recorder writes replays as the very same frames, and runs of quiet frames fold up.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSource.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"

namespace loom {
namespace {

// A backend driven by the test: events go to its builder, PollInput publishes them.
struct Device final : InputSource {
    void PollInput() override { Publish(); }
};

// Binary mode keeps the newlines as the recorder wrote them, so the comparison covers line endings
// too. A file that can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in this buffer, so the string must be writable; the fresh
        // directory keeps one test's files away from another's.
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-input-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // Input and Screen are shared by the whole process, and these tests change the screen
        // size, so both go back before the next test.
        Input::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    std::filesystem::path dir_;
};

// A small deterministic stream of device events of every kind, some frames with none.
void Happen(Device& d, int frame) {
    auto& b = d.builder();
    // Dividing by 3 gives fractions such as 13 / 3 that have no short decimal form, so the replay
    // matches only if the text keeps enough digits.
    const float x = static_cast<float>(frame * 7 % 540) + 0.25f, y = static_cast<float>(frame * 13 % 960) / 3;
    switch (frame % 11) {
    case 0: b.TouchBegan(frame % 3, {x, y}); break;
    // Both branches name the finger that began one frame earlier: finger 2 begins in frame 11, and
    // frame 12 takes the first branch, also 2.
    case 1: b.TouchMoved(frame % 3 == 0 ? 2 : (frame - 1) % 3, {x, y}); break;
    case 2: b.MouseMove({x, y}); b.MouseDown(frame % 3); break;
    case 3: b.KeyDown(frame % 2 ? KeyCode::Space : KeyCode::Alpha1); b.Scroll({0, -1}); break;
    // The offsets lead back to the frames that pressed: in frame 16, finger 11 % 3 = 2 ends and
    // button 13 % 3 = 1 goes up. A release without its press is an error in a script.
    case 5: b.TouchEnded((frame - 5) % 3, {x, y}); b.MouseUp((frame - 3) % 3); break;
    // Three frames after the press the parity has flipped, hence the swapped keys: frame 3 presses
    // Space and frame 6 releases it.
    case 6: b.KeyUp(frame % 2 ? KeyCode::Alpha1 : KeyCode::Space); b.KeyDown(KeyCode::F5); b.KeyUp(KeyCode::F5); break;
    case 7: b.TouchBegan(7, {x, y}); b.TouchCanceled(7, {x, y}); break;
    case 8: b.SetScreenSize(540 + frame, 960); break;
    default: break;  // quiet frames
    }
}

TEST_F(InputRecorderTest, ARecordingReplaysTheSameFrames) {
    const auto file = dir_ / "session.txt";
    std::vector<InputFrame> seen;
    {
        Device device;
        InputRecorder recorder(file.string());
        for (int f = 0; f < 300; ++f) {
            Happen(device, f);
            device.PollInput();
            // The recorder must poll after the device has published, or it would record the
            // previous frame.
            recorder.PollInput();
            seen.push_back(Input::frame());
        }
    }
    ScriptedInput replay = ScriptedInput::FromFile(file.string());
    for (int f = 0; f < 300; ++f) {
        replay.PollInput();
        ASSERT_TRUE(Input::frame() == seen[static_cast<std::size_t>(f)]) << "frame " << f << " differs";
    }
    // The script must run out after exactly the 300 recorded frames.
    EXPECT_TRUE(replay.finished());
}

TEST_F(InputRecorderTest, WritesOneLinePerChangeAndFoldsQuietFrames) {
    const auto file = dir_ / "tap.txt";
    {
        Device device;
        InputRecorder recorder(file.string());
        auto frame = [&] { device.PollInput(); recorder.PollInput(); };
        device.builder().SetScreenSize(1080, 1920);
        frame();
        frame();
        device.builder().TouchBegan(0, {270, 480});
        frame();
        device.builder().TouchMoved(0, {300.5f, 480});
        frame();
        // These four idle frames join the frame of the move, 1 + 4, and give the *5 below.
        for (int i = 0; i < 4; ++i) frame();
        device.builder().TouchEnded(0, {300.5f, 480});
        // The move has no event of its own in the file, since the button's event carries the
        // position 10 20.
        device.builder().MouseMove({10, 20});
        device.builder().MouseDown(1);
        device.builder().KeyDown(KeyCode::LeftArrow);
        frame();
    }
    EXPECT_EQ(ReadAll(file),
              "screen 1080 1920 *2\n"
              "touch 0 began 270 480\n"
              "touch 0 moved 300.5 480 *5\n"
              "touch 0 ended 300.5 480; mouse down right 10 20; key down LeftArrow\n");
}

}  // namespace
}  // namespace loom

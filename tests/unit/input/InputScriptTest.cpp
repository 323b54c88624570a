// Input scripts: what each kind of line means, and the one-line error for each kind of bad line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/InputScriptError.h"

namespace loom {
namespace {

using Kind = InputEvent::Kind;

// An event keeps a finger number, a mouse button or a key code in the same integer field, so keys
// are cast before they are compared.
constexpr int Key(KeyCode k) { return static_cast<int>(k); }

TEST(InputScript, ReadsEventsRepeatsIdleFramesAndComments) {
    // The text mixes the looser forms on purpose: a semicolon without a space after it, a comment
    // behind a repeat count, a blank line and a final line ending in a carriage return. None of
    // them may change the events read.
    const InputScript s = InputScript::Parse(
        "# a tap, a drag and some keys\n"
        "screen 1080 1920\n"
        "touch 0 began 270 480; mouse down 270.5 -3\n"
        "touch 0 moved 300 480 *5\n"
        "\n"
        "- *30   # the finger rests\n"
        "key down Space;key down F12; mouse scroll 0 -1.5\n"
        "touch 0 ended 300 480; mouse up 1 2; mouse down middle 1 2; key up Space\r\n",
        "tap.txt");
    struct Line {
        int number, repeat;
        std::vector<InputEvent> events;
    };
    const Line expected[] = {
        {2, 1, {{Kind::Screen, 0, {1080, 1920}}}},
        {3, 1, {{Kind::TouchBegan, 0, {270, 480}}, {Kind::MouseDown, 0, {270.5f, -3}}}},
        {4, 5, {{Kind::TouchMoved, 0, {300, 480}}}},
        {5, 1, {}},
        {6, 30, {}},
        {7, 1, {{Kind::KeyDown, Key(KeyCode::Space), {}}, {Kind::KeyDown, Key(KeyCode::F12), {}},
                {Kind::MouseScroll, 0, {0, -1.5f}}}},
        {8, 1, {{Kind::TouchEnded, 0, {300, 480}}, {Kind::MouseUp, 0, {1, 2}}, {Kind::MouseDown, 2, {1, 2}},
                {Kind::KeyUp, Key(KeyCode::Space), {}}}},
    };
    // The size check has to stop the test, because the loop indexes the parsed lines by the
    // expected count.
    ASSERT_EQ(s.lines().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(s.lines()[i].number, expected[i].number);
        EXPECT_EQ(s.lines()[i].repeat, expected[i].repeat) << "line " << expected[i].number;
        EXPECT_EQ(s.lines()[i].events, expected[i].events) << "line " << expected[i].number;
    }
    // The repeats add up to 40 frames; the comment line adds none.
    EXPECT_EQ(s.frameCount(), 1 + 1 + 5 + 1 + 30 + 1 + 1);
}

TEST(InputScript, ABadLineNamesTheFileTheLineAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"tuch 0 began 1 2", R"(bad.txt:1: event: expected touch, mouse, key, screen or -, got "tuch")"},
        {"touch 0 begun 1 2", R"(bad.txt:1: touch phase: expected began, moved, ended or canceled, got "begun")"},
        {"touch -1 began 1 2", R"(bad.txt:1: touch id: expected a finger number (0 or more), got "-1")"},
        {"touch 0 began 1", "bad.txt:1: touch y: expected a number, got nothing"},
        {"touch 0 began nan 2", R"(bad.txt:1: touch x: expected a number, got "nan")"},
        {"touch 0 began 1 2,5", R"(bad.txt:1: touch y: expected a number, got "2,5")"},
        {"touch 0 began 1 2 3", R"(bad.txt:1: touch: unexpected "3" after the event)"},
        {"mouse press 1 2", R"(bad.txt:1: mouse action: expected down, up, move or scroll, got "press")"},
        {"mouse down centre 1 2", R"(bad.txt:1: mouse button: expected left, right or middle, got "centre")"},
        {"key press A", R"(bad.txt:1: key action: expected down or up, got "press")"},
        {"key down Spce",
         R"(bad.txt:1: key name: expected a key name such as Space, A, Alpha1, LeftArrow or F1, got "Spce")"},
        {"screen 0 960", R"(bad.txt:1: screen width: expected a whole number of pixels (1 or more), got "0")"},
        {"- *0", R"(bad.txt:1: repeat count: expected a whole number of at least 1, got "0")"},
        {"- x", R"(bad.txt:1: -: unexpected "x" after the event)"},
        {"-; key down A", "bad.txt:1: -: a frame with no events has no other events"},
        {"touch 0 began 1 2;", "bad.txt:1: event: expected touch, mouse, key, screen or -, got nothing"},
        // Events the state forbids, at the line where they happen (comment lines still count).
        {"# header\ntouch 0 began 1 2\n\ntouch 1 moved 3 4",
         "bad.txt:4: touch 1: cannot move, the finger is not down"},
        {"touch 0 began 1 2\ntouch 0 began 1 2", "bad.txt:2: touch 0: cannot begin, the finger is already down"},
        {"touch 0 began 1 2; touch 0 ended 1 2\ntouch 0 began 5 5",
         "bad.txt:2: touch 0: cannot begin, the finger's end is not reported yet"},
        {"touch 0 began 1 2\ntouch 0 ended 1 2\ntouch 0 ended 1 2",
         "bad.txt:3: touch 0: cannot end, the finger is not down"},
        {"mouse up 1 2", "bad.txt:1: mouse button left: cannot go up, the button is not down"},
        {"key down A\nkey down A", "bad.txt:2: key A: cannot go down, the key is already down"},
    };
    for (const Case& c : cases) {
        try {
            // Parse alone must throw, so the checks on fingers, buttons and keys happen while
            // reading, before a frame is played.
            InputScript::Parse(c.text, "bad.txt");
            // This failure doesn't end the loop, so one run lists every bad line that was
            // accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(InputScript, AMissingFileIsOneLineToo) {
    try {
        // The file can't be opened, so there is no line to point to and the message holds just the
        // path and the reason.
        InputScript::Load("/nonexistent/walk.txt");
        FAIL() << "loaded";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent/walk.txt: cannot open the input script");
    }
}

}  // namespace
}  // namespace loom

// InputScript: scripted input for headless runs and tests (`--input FILE`), the same text that
// InputRecorder writes (`--record FILE`). One line is one frame:
//
//   touch 0 began 270 480; mouse down 270 480     several events in one frame, separated by ';'
//   touch 0 moved 300 480 *5                      '*N': this frame, then N-1 frames with no events
//   -                                             a frame with no events ('- *30': thirty of them)
//                                                 an empty line is one frame with no events too
//   # a comment                                   from '#' to the end of the line; a line that holds
//                                                 only a comment is not a frame
// Events:
//   touch ID began|moved|ended|canceled X Y       finger ID (0 or more) at pixel X Y
//   mouse down|up [left|right|middle] X Y         a button (left when not named) at X Y
//   mouse move X Y
//   mouse scroll DX DY                            wheel steps, y positive away from the user
//   key down|up NAME                              NAME as in KeyCode: Space, A, Alpha1, LeftArrow, F1...
//   screen W H                                    the screen size in pixels from this frame on
// Pixels count from the bottom-left corner. Held fingers, buttons and keys stay held until their end
// or up event; a finger with no event in a frame is Stationary. Numbers are decimal (no locale).
//
// A script is checked whole when it is loaded: a bad line throws InputScriptError naming the file, the
// line and the field, e.g. `input.txt:3: touch phase: expected began, moved, ended or canceled, got
// "begun"`, and so does an event the state forbids (`touch 1: cannot move, the finger is not down`).
// A file is read as a stream, with bounds: a line of at most kMaxLineLength bytes, at most kMaxLines
// frame lines (hold a line with '*N' for long idle stretches), screens of at most kMaxScreenSize pixels
// a side. Errors quote a short, escaped excerpt of the bad word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace loom {

class InputFrameBuilder;

class InputScript {
public:
    struct Line {
        std::vector<InputEvent> events;
        int repeat = 1;  // frames this line stands for
        int number = 0;  // line number in the file, from 1
    };

    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr std::size_t kMaxLines = 1'000'000;  // over four and a half hours of frames at 60 Hz
    static constexpr int kMaxScreenSize = 32768;

    // `file` is the name errors carry.
    static InputScript Parse(std::string_view text, const std::string& file);
    static InputScript Load(const std::string& path);

    const std::string& file() const { return file_; }
    const std::vector<Line>& lines() const { return lines_; }
    std::int64_t frameCount() const;

    // Reports one event to a builder; "" when accepted, else why not.
    static std::string_view Apply(const InputEvent& e, InputFrameBuilder& builder);

private:
    class Reader;

    std::string file_;
    std::vector<Line> lines_;
};

}  // namespace loom

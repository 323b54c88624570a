// InputRecorder: writes every frame's input as an input script (`--record FILE`), so a session can be
// replayed exactly with ScriptedInput. Add it to the engine after the input source: in the input poll it
// writes down the frame the source has just published. Runs of frames without events are folded into
// " *N"; a line is written once the next different frame shows it is complete, and the last one when the
// recorder is closed (Close or destruction).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputFrame.h"

namespace loom {

class InputRecorder final : public EngineSystem {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit InputRecorder(const std::string& path);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void PollInput() override;
    // Writes down one frame (PollInput passes Input::frame()).
    void Record(const InputFrame& frame);
    // Writes the pending line and closes the file; later frames are not recorded. False when any write
    // or the close failed (a full disk, /dev/full): the recording is incomplete, and error() says why.
    bool Close();
    const std::string& error() const { return error_; }

private:
    void WritePending();

    std::FILE* file_ = nullptr;
    std::string path_;
    InputFrame previous_{};
    // The line waiting for its repeat count, kept in reused storage so steady frames allocate nothing.
    std::vector<InputEvent> pending_, scratch_;
    int pendingRepeat_ = 0;
    std::string text_;
    std::string error_;  // the first failed write, worded for the one line the program prints
};

}  // namespace loom

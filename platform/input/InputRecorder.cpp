// InputRecorder: frame differences folded into script lines.
#include "platform/input/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/input/Input.h"
#include "platform/input/InputScriptWriter.h"

namespace loom {

// Keeps one line pending while frames repeat without events: Record compares each frame with
// previous_, then either raises pendingRepeat_ or writes the pending line and starts another.
// Close writes the last one, and the destructor relies on it.
InputRecorder::InputRecorder(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error(fmt::format("{}: cannot create the input recording: {}", path, std::strerror(errno)));
    // A recording starts from nothing known, so its first line states the screen size.
    previous_.screenWidth = previous_.screenHeight = 0;
    pending_.reserve(16);
    scratch_.reserve(16);
    text_.reserve(256);
}

InputRecorder::~InputRecorder() { Close(); }

void InputRecorder::PollInput() { Record(Input::frame()); }

void InputRecorder::Record(const InputFrame& frame) {
    if (!file_) return;
    scratch_.clear();
    InputScriptWriter::EventsBetween(previous_, frame, scratch_);
    previous_ = frame;
    // An event frame followed by three idle ones becomes one line with a count of 4. The first
    // frame has no line to join, so it starts one even without events.
    if (scratch_.empty() && pendingRepeat_ > 0) {
        ++pendingRepeat_;  // an idle frame folds into the line before it
        return;
    }
    WritePending();
    // Swapping keeps both buffers' storage; the old events left in scratch_ are cleared by the
    // next Record.
    pending_.swap(scratch_);
    pendingRepeat_ = 1;
}

void InputRecorder::WritePending() {
    if (pendingRepeat_ == 0) return;
    text_.clear();
    InputScriptWriter::AppendLine(text_, pending_, pendingRepeat_);
    const bool written = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
    // Flushed per line, so a write error shows up here rather than at close. Only the first error
    // is kept, and later lines are still attempted.
    if ((std::fflush(file_) != 0 || !written) && error_.empty())
        error_ = fmt::format("{}: the input recording could not be written: {}", path_, std::strerror(errno));
    pendingRepeat_ = 0;
}

bool InputRecorder::Close() {
    // A repeated call, as from the destructor, only returns the earlier result.
    if (!file_) return error_.empty();
    WritePending();
    if (std::fclose(file_) != 0 && error_.empty())
        error_ = fmt::format("{}: the input recording could not be written: {}", path_, std::strerror(errno));
    file_ = nullptr;
    return error_.empty();
}

}  // namespace loom

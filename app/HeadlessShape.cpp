// The headless shape's frames.
#include "app/HeadlessShape.h"

namespace loomline::app {

namespace {
// Without --frames (and without the bot's --levels), a headless run plays one minute of game time.
constexpr long long kDefaultFrames = 3600;
}  // namespace

int HeadlessShape::Start() {
    const bool untilLevels = options_.bot && options_.levels > 0;
    frames_ = options_.frames >= 0 ? options_.frames : (untilLevels ? -1 : kDefaultFrames);
    return session_.Open(options_, loom::RuntimePlatform::Android, options_.width, options_.height);
}

bool HeadlessShape::Frame() {
    if ((frames_ >= 0 && frame_ >= frames_) || session_.done()) return false;
    session_.Frame(GameSession::kFixedFrame);
    ++frame_;
    return true;
}

int HeadlessShape::Finish() {
    return session_.Close();
}

}  // namespace loomline::app

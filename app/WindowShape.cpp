// The window shape's frame: poll, run a frame with the time that passed (or a fixed one when a script or
// the bot plays), draw, swap, keep to the frame rate; a person's game pauses while the window has no focus.
#include "app/WindowShape.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#if LOOM_HAS_GL
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/GlfwWindow.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/TemplateWarmUp.h"
#include "platform/render/gl/WindowInputSource.h"
#endif

namespace loomline::app {

namespace {
constexpr int kDefaultFrameRate = 60;
// A frame never advances the game by more than this, however long the machine stalled.
constexpr double kLongestFrame = 0.1;
}  // namespace

#if LOOM_HAS_GL

struct WindowShape::Gl {
    std::unique_ptr<loom::gl::GlfwWindow> window;
    std::unique_ptr<loom::gl::SceneRenderer> renderer;
    std::unique_ptr<loom::gl::WindowInputSource> input;  // null while a script or the bot plays
    std::unique_ptr<loom::gl::RenderSystem> render;
};

WindowShape::WindowShape(const ShapeOptions& options) : options_(options) {}
WindowShape::~WindowShape() { loom::SceneManager::SetWarmUp(nullptr); }

int WindowShape::Start() {
    std::string error;
    auto window = loom::gl::GlfwWindow::Create(options_.width, options_.height, "Loomline", error);
    if (!window) {
        std::fprintf(stderr, "loomline: %s\n", error.c_str());
        return 1;
    }
    gl_ = std::make_unique<Gl>();
    gl_->window = std::move(window);
    int width = 0, height = 0;
    gl_->window->framebufferSize(width, height);
    // The window's own mouse and keys, unless something else plays.
    if (!options_.bot && options_.inputFile.empty())
        gl_->input = std::make_unique<loom::gl::WindowInputSource>(*gl_->window);
    // The one shape that is heard: without a sound device it says so in one line and plays on silently.
    loom::AudioDevice::OpenDefault();
    ShapeDevices devices;
    devices.input = gl_->input.get();
    if (const int status = session_.Open(options_, loom::RuntimePlatform::Desktop, width, height, std::move(devices)))
        return status;
    gl_->renderer = std::make_unique<loom::gl::SceneRenderer>();
    if (!gl_->renderer->Init(error)) {
        std::fprintf(stderr, "loomline: %s\n", error.c_str());
        return 1;
    }
    gl_->render = std::make_unique<loom::gl::RenderSystem>(*gl_->renderer);
    // A scene loaded in the background (the entry scene loading the game) is uploaded as it loads.
    loom::SceneManager::SetWarmUp(loom::gl::TemplateWarmUp(*gl_->renderer));
    loom::gl::RenderQuality quality = loom::gl::RenderQuality::ForRenderer(gl_->window->rendererName());
    if (options_.msaa >= 0) quality.samples = options_.msaa;
    quality.scale = options_.renderScale;
    governing_ = options_.autoRenderScale && loom::gl::RenderQuality::IsSoftware(gl_->window->rendererName());
    if (governing_) quality.scale = scaler_.scale();
    gl_->render->SetQuality(quality);
    session_.AddSystem(gl_->render.get());
    last_ = Clock::now();
    dt_ = 1.0 / kDefaultFrameRate;
    return 0;
}

bool WindowShape::Frame() {
    loom::gl::GlfwWindow& window = *gl_->window;
    if (window.shouldClose() || session_.done()) return false;
    if (options_.frames >= 0 && frame_ >= options_.frames) return false;
    // A script or the bot plays on whoever has the focus: nobody is there to give it back (a display with
    // no window manager may never do so), and its frames must stay those of the headless run.
    bool focused = true;
    if (window.TakeFocusChange(focused) && gl_->input) session_.game().engine().SetPaused(!focused);
    if (loom::Application::isPaused()) {
        window.WaitEvents(0.1);
        last_ = Clock::now();
        return true;
    }
    const Clock::time_point start = Clock::now();
    if (!gl_->input) window.PollEvents();
    int width = 0, height = 0;
    window.framebufferSize(width, height);
    gl_->render->SetSurfaceSize(width, height);
    session_.Frame(session_.fixedFrames() ? GameSession::kFixedFrame : dt_);
    window.SwapBuffers();
    ++frame_;
    Measure(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    Pace(start);
    return true;
}

void WindowShape::Measure(double frameMs) {
    times_.Add(frameMs);
    if (governing_ && scaler_.Frame(frameMs / 1000.0)) {
        loom::gl::RenderQuality quality = gl_->render->quality();
        quality.scale = scaler_.scale();
        gl_->render->SetQuality(quality);
    }
    // Twice a second: the figures of the last two seconds.
    if (!options_.stats || frame_ % 30 != 0) return;
    const loom::gl::RenderStats& s = gl_->render->stats();
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps  p50 %.1f  p95 %.1f  max %.1f ms  %d draws  %d tris  scale %.2f",
                  1000.0 / std::max(times_.RecentPercentileMs(0.5), 0.1), times_.RecentPercentileMs(0.5),
                  times_.RecentPercentileMs(0.95), times_.RecentPercentileMs(1), s.drawCalls, s.triangles,
                  static_cast<double>(gl_->render->quality().scale));
    overlay_.Show(line);
}

// One line at exit, over every frame the window ran.
void WindowShape::PrintStats() const {
    const loom::gl::RenderStats& s = gl_->render->stats();
    std::printf("stats: %lld frames, %.1f fps (mean), frame p50 %.2f ms, p95 %.2f ms, max %.2f ms, %d draw calls, "
                "%d triangles, render scale %.2f\n",
                times_.count(), times_.meanMs() > 0 ? 1000.0 / times_.meanMs() : 0.0, times_.PercentileMs(0.5),
                times_.PercentileMs(0.95), times_.maxMs(), s.drawCalls, s.triangles,
                static_cast<double>(gl_->render->quality().scale));
}

// Keeps to the frame rate even where the swap does not wait for the display (Xvfb).
void WindowShape::Pace(Clock::time_point frameStart) {
    const int fps = loom::Application::targetFrameRate() > 0 ? loom::Application::targetFrameRate()
                                                              : kDefaultFrameRate;
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(1.0 / fps)));
    const Clock::time_point now = Clock::now();
    dt_ = std::min(std::chrono::duration<double>(now - last_).count(), kLongestFrame);
    last_ = now;
}

int WindowShape::Finish() {
    if (options_.stats && gl_ && gl_->render) PrintStats();
    loom::SceneManager::SetWarmUp(nullptr);
    const int status = session_.Close();
    loom::AudioDevice::Close();
    return status;
}

#else

struct WindowShape::Gl {};
WindowShape::WindowShape(const ShapeOptions& options) : options_(options) {}
WindowShape::~WindowShape() = default;
int WindowShape::Start() {
    std::fprintf(stderr, "loomline: this build has no window\n");
    return 1;
}
bool WindowShape::Frame() { return false; }
int WindowShape::Finish() { return 1; }

#endif

}  // namespace loomline::app

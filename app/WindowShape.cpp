// The window shape's loop: poll, run a frame with the time that passed, draw, swap, keep to the frame
// rate; pause while the window has no focus.
#include "app/WindowShape.h"

#if LOOM_HAS_GL

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/GameSession.h"
#include "platform/core/Application.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/GlfwWindow.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/WindowInputSource.h"

namespace loomline::app {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kDefaultFrameRate = 60;
// A frame never advances the game by more than this, however long the machine stalled.
constexpr double kLongestFrame = 0.1;
}  // namespace

int RunWindow(const ShapeOptions& options) {
    loom::Application::setPlatform(options.platform.value_or(loom::RuntimePlatform::Editor));
    std::string error;
    auto window = loom::gl::GlfwWindow::Create(options.width, options.height, "Loomline", error);
    if (!window) {
        std::fprintf(stderr, "loomline: %s\n", error.c_str());
        return 1;
    }
    int width = 0, height = 0;
    window->framebufferSize(width, height);
    loom::Screen::SetSize(width, height);
    GameSession session(options);
    if (!session.Load(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    loom::gl::SceneRenderer renderer;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "loomline: %s\n", error.c_str());
        return 1;
    }
    loom::gl::WindowInputSource input(*window);
    loom::gl::RenderSystem render(session.scene(), renderer);
    session.AddSystem(&input);
    session.AddSystem(&render);

    Clock::time_point last = Clock::now();
    double dt = 1.0 / kDefaultFrameRate;
    for (int frame = 0; !window->shouldClose() && !loom::Application::quitRequested(); ++frame) {
        if (options.frames >= 0 && frame >= options.frames) break;
        bool focused = true;
        if (window->TakeFocusChange(focused)) session.engine().SetPaused(!focused);
        if (loom::Application::isPaused()) {
            window->WaitEvents(0.1);
            last = Clock::now();
            continue;
        }
        const int fps = loom::Application::targetFrameRate() > 0 ? loom::Application::targetFrameRate()
                                                                  : kDefaultFrameRate;
        const Clock::time_point start = Clock::now();
        window->framebufferSize(width, height);
        render.SetSurfaceSize(width, height);
        session.engine().RunFrame(dt);
        window->SwapBuffers();
        // Keep to the frame rate even where the swap does not wait for the display (Xvfb).
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / fps)));
        const Clock::time_point now = Clock::now();
        dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
        last = now;
    }
    session.Shutdown();
    return 0;
}

}  // namespace loomline::app

#else

#include <cstdio>

namespace loomline::app {
int RunWindow(const ShapeOptions&) {
    std::fprintf(stderr, "loomline: this build has no window\n");
    return 1;
}
}  // namespace loomline::app

#endif

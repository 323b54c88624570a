// The screenshot shape: offscreen context, the game's frames, the last one drawn and written out.
#include "app/ScreenshotShape.h"

#if LOOM_HAS_GL

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameSession.h"
#include "platform/core/Application.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/EglOffscreenContext.h"
#include "platform/render/gl/PngWriter.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"

namespace loomline::app {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Enough for the camera to have closed in on the character after the first preparation.
constexpr int kDefaultFrames = 60;
constexpr int kSamples = 4;
}  // namespace

int RunScreenshot(const ShapeOptions& options) {
    loom::Application::setPlatform(options.platform.value_or(loom::RuntimePlatform::Editor));
    // The picture's size is the screen's from the start: the scene and any input script see it.
    loom::Screen::SetSize(options.width, options.height);
    std::string error;
    auto context = loom::gl::EglOffscreenContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 1;
    }
    GameSession session(options);
    if (!session.Load(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::optional<loom::ScriptedInput> script;
    try {
        if (!options.inputFile.empty()) script.emplace(loom::ScriptedInput::FromFile(options.inputFile));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    loom::gl::SceneRenderer renderer;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 1;
    }
    loom::gl::RenderTarget target(options.width, options.height, kSamples);
    if (!target.complete()) {
        std::fprintf(stderr, "loomline: --screenshot: no %dx%d framebuffer\n", options.width, options.height);
        return 1;
    }
    loom::gl::RenderSystem render(session.scene(), renderer);
    render.SetTarget(&target);
    if (script) session.AddSystem(&*script);
    session.AddSystem(&render);

    // Only the last frame is drawn; the others run the game as the headless shape does.
    const int frames = options.frames > 0 ? options.frames : kDefaultFrames;
    int frame = 0;
    for (; frame < frames && !loom::Application::quitRequested(); ++frame) {
        loom::Screen::SetSize(options.width, options.height);
        render.SetDrawing(frame == frames - 1);
        session.engine().RunFrame(kFrame);
    }
    if (frame < frames) {
        // The game quit early: draw the scene as it stands.
        target.Bind();
        renderer.RenderCameras(session.scene(), target.width(), target.height());
    }
    std::vector<std::uint8_t> pixels;
    target.ReadPixels(pixels);
    session.Shutdown();
    if (!loom::gl::PngWriter::Write(options.screenshot, options.width, options.height, pixels, error)) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("loomline: wrote %s (%dx%d, %d frames, %s, %d draw calls)\n", options.screenshot.c_str(),
                options.width, options.height, frame, context->rendererName().c_str(), renderer.stats().drawCalls);
    return 0;
}

}  // namespace loomline::app

#else

#include <cstdio>

namespace loomline::app {
int RunScreenshot(const ShapeOptions&) {
    std::fprintf(stderr, "loomline: --screenshot: this build has no renderer\n");
    return 1;
}
}  // namespace loomline::app

#endif

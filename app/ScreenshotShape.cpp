// The screenshot shape: offscreen context, the game's frames, the last one drawn and written out.
#include "app/ScreenshotShape.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if LOOM_HAS_GL
#include "platform/data/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/EglOffscreenContext.h"
#include "platform/render/gl/PngWriter.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/TemplateWarmUp.h"
#endif

namespace loomline::app {

namespace {
// Enough for the camera to have closed in on the character after the first preparation.
constexpr int kDefaultFrames = 60;
constexpr int kSamples = 4;
}  // namespace

#if LOOM_HAS_GL

struct ScreenshotShape::Gl {
    std::unique_ptr<loom::gl::EglOffscreenContext> context;
    loom::gl::SceneRenderer renderer;
    std::unique_ptr<loom::gl::RenderTarget> target;
    std::unique_ptr<loom::gl::RenderSystem> render;
};

ScreenshotShape::ScreenshotShape(const ShapeOptions& options) : options_(options) {}
ScreenshotShape::~ScreenshotShape() { loom::SceneManager::SetWarmUp(nullptr); }

// The picture goes to a file in a folder that is there, refused before the first frame otherwise.
std::string ScreenshotShape::CheckPath() const {
    const std::filesystem::path path(options_.screenshot);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path.string() + ": is a folder, expected a PNG file";
    if (!std::filesystem::is_directory(folder, ec))
        return path.string() + ": no such folder " + folder.string() + ", expected a PNG file in an existing folder";
    return {};
}

int ScreenshotShape::Start() {
    std::string error = CheckPath();
    if (!error.empty()) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 2;
    }
    auto context = loom::gl::EglOffscreenContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 1;
    }
    gl_ = std::make_unique<Gl>();
    gl_->context = std::move(context);
    // The picture's size is the screen's from the start: the scene and any input script see it.
    if (const int status = session_.Open(options_, loom::RuntimePlatform::Desktop, options_.width, options_.height))
        return status;
    if (!gl_->renderer.Init(error)) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 1;
    }
    gl_->target = std::make_unique<loom::gl::RenderTarget>(options_.width, options_.height, kSamples);
    if (!gl_->target->complete()) {
        std::fprintf(stderr, "loomline: --screenshot: no %dx%d framebuffer\n", options_.width, options_.height);
        return 1;
    }
    gl_->render = std::make_unique<loom::gl::RenderSystem>(gl_->renderer);
    // A scene loaded in the background (the entry scene loading the game) is uploaded as it loads.
    loom::SceneManager::SetWarmUp(loom::gl::TemplateWarmUp(gl_->renderer));
    gl_->render->SetTarget(gl_->target.get());
    session_.AddSystem(gl_->render.get());
    frames_ = options_.frames > 0 ? options_.frames : kDefaultFrames;
    return 0;
}

// Only the last frame is drawn; the others run the game as the headless shape does.
bool ScreenshotShape::Frame() {
    if (frame_ >= frames_ || session_.done()) return false;
    loom::Screen::SetSize(options_.width, options_.height);
    gl_->render->SetDrawing(frame_ == frames_ - 1);
    session_.Frame(GameSession::kFixedFrame);
    ++frame_;
    return true;
}

int ScreenshotShape::Finish() {
    loom::gl::RenderTarget& target = *gl_->target;
    if (frame_ < frames_) {
        // The run ended early: draw the scene as it stands.
        target.Bind();
        gl_->renderer.RenderCameras(session_.game().scene(), target.width(), target.height());
    }
    std::vector<std::uint8_t> pixels;
    target.ReadPixels(pixels);
    loom::SceneManager::SetWarmUp(nullptr);
    const int status = session_.Close();
    if (status == 2) return status;  // the scene failed to build: there is no picture of it
    std::string error;
    if (!loom::gl::PngWriter::Write(options_.screenshot, options_.width, options_.height, pixels, error)) {
        std::fprintf(stderr, "loomline: --screenshot: %s\n", error.c_str());
        return 1;
    }
    if (status != 0) return status;
    std::printf("loomline: wrote %s (%dx%d, %d frames, %s, %d draw calls)\n", options_.screenshot.c_str(),
                options_.width, options_.height, frame_, gl_->context->rendererName().c_str(),
                gl_->renderer.stats().drawCalls);
    return 0;
}

#else

struct ScreenshotShape::Gl {};
ScreenshotShape::ScreenshotShape(const ShapeOptions& options) : options_(options) {}
ScreenshotShape::~ScreenshotShape() = default;
int ScreenshotShape::Start() {
    std::fprintf(stderr, "loomline: --screenshot: this build has no renderer\n");
    return 1;
}
bool ScreenshotShape::Frame() { return false; }
int ScreenshotShape::Finish() { return 1; }

#endif

}  // namespace loomline::app

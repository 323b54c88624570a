// The browser shape's set-up and frame; the page's main loop calls Frame once per animation frame.
// Built in the browser build only.
#include "app/BrowserShape.h"

#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/ViewPlayController.h"
#include "game/profile/InventoryManager.h"
#include "game/profile/PlayerStatsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Subscriptions.h"
#include "platform/input/Screen.h"
#include "platform/render/ResolutionScaler.h"
#include "platform/ui/UIRect.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/web/BrowserCanvas.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/web/BrowserKeyValueStore.h"
#include "platform/web/FetchHttpPoster.h"
#include "platform/web/TouchInputSource.h"
#include "platform/web/VibrationHapticsBackend.h"

namespace loomline::app {

namespace {

constexpr const char* kCanvas = "#canvas";
// The analytics settings of whoever serves the page, when it has some (fetched there by the page).
constexpr const char* kServedAnalyticsSettings = "/served/settings/Analytics.json";
// A frame never advances the game by more than this, however long the tab stalled.
constexpr double kLongestFrame = 0.1;
// ?fast: game frames run in one animation frame for at most this long (ms), leaving the page its time.
constexpr double kFastBudgetMs = 12.0;
// The 3D picture is never drawn smaller than this fraction of the canvas's sides (at ratio 3 on a
// phone, a little above the CSS size).
constexpr float kLowestPictureScale = 0.4f;
// What a device too slow even for the lowest scale gives up, in this order (the scaler's fallbacks):
// the shadows (a second pass over every caster), then the drawing buffer's density: at one pixel per
// CSS pixel the picture is about as sharp as the lowest scale drew it, the interface coarser, and
// no offscreen pass is needed, whose stretch onto millions of pixels costs a software renderer more
// than the scene itself. Only the shadows are given up for now: once the buffer drops to one pixel per
// CSS pixel the interface is still laid out and drawn for the old size, so the HUD leaves the screen.
enum Fallback { kNoShadows = 1, kCssPixels = 2 };

// Tells the page something it shows the player (a lost context, a fatal error); see web/index.html.
void SayOnPage(const char* kind, const std::string& text) {
    EM_ASM({ if (Module["loomSay"]) Module["loomSay"](UTF8ToString($0), UTF8ToString($1)); }, kind, text.c_str());
}

void SyncSaves() {
    EM_ASM({ if (Module["loomSaveSync"]) Module["loomSaveSync"](); });
}

// The game's log on the page's console, at its level: warnings as warnings, errors as errors.
void WriteToPageConsole(loom::LogLevel level, std::string_view line) {
    const std::string text(line);
    const int flags = EM_LOG_CONSOLE | (level == loom::LogLevel::Error     ? EM_LOG_ERROR
                                        : level == loom::LogLevel::Warning ? EM_LOG_WARN
                                                                           : 0);
    emscripten_log(flags, "%s", text.c_str());
}

bool PageAsks(const char* flag) {
    return EM_ASM_INT({ return new URLSearchParams(location.search).has(UTF8ToString($0)) ? 1 : 0; }, flag) != 0;
}

// The play screen's controls and counters where the last layout put them, as [x, y, width, height] in
// drawing-buffer pixels from the bottom-left corner; none while the screen is not shown.
std::string PlayScreenRects() {
    const loom::Scene* scene = loom::Scene::Active();
    const ViewPlayController* play = scene ? scene->FindObjectOfType<ViewPlayController>() : nullptr;
    std::string out;
    const auto add = [&out](const char* name, const loom::UIRect* rect) {
        if (!rect || !rect->laidOut() || !rect->gameObject()->activeInHierarchy()) return;
        const loom::Rect& r = rect->screenRect();
        out += fmt::format(R"({}"{}":[{:.1f},{:.1f},{:.1f},{:.1f}])", out.empty() ? "" : ",", name, r.x, r.y, r.width, r.height);
    };
    if (play && play->view && play->view->isVisibleState()) {
        add("pause", play->buttonPause ? play->buttonPause->rect() : nullptr);
        add("home", play->buttonExit ? play->buttonExit->rect() : nullptr);
        add("diamonds", play->diamondText ? play->diamondText->rect() : nullptr);
        add("progress", play->sliderLevelProgress ? play->sliderLevelProgress->rect() : nullptr);
    }
    return "{" + out + "}";
}

// The keys a killed tab must never lose: what the level journal keeps beside the store's slower copy.
std::vector<std::string> ProgressKeys() {
    return {PlayerStatsManager::kMaxFinishedLevelKey, PlayerStatsManager::kLastFinishedLevelKey,
            PlayerStatsManager::kHighscoreKey,        PlayerStatsManager::kPlayedGamesCountKey,
            PlayerStatsManager::kTotalPlayDurationKey, InventoryManager::kGemsCountKey,
            InventoryManager::kCoinsCountKey};
}

// The game frame in which the level hub last announced a yarn ball, and the end of a level (success or
// failure): the probe reports them so that a test can tell which vibration belonged to which moment.
struct Moments {
    long long frame = 0;  // the frame being run
    long long yarn = -1, end = -1;
    const LevelController* hub = nullptr;
    loom::Subscriptions heard;  // on the hub followed
} gMoments;
void OnYarnCollected(loom::Color) { gMoments.yarn = gMoments.frame; }
void OnLevelEnded() { gMoments.end = gMoments.frame; }

// The hub lives as long as the game scene; a new scene brings a new one.
void FollowHub() {
    LevelController* hub = LevelManager::Hub();
    if (!hub || hub == gMoments.hub) return;
    gMoments.hub = hub;
    gMoments.heard.Clear();
    gMoments.heard += hub->OnBallOfRopeCollected.Add(&OnYarnCollected);
    gMoments.heard += hub->OnLevelCompleted.Add(&OnLevelEnded);
    gMoments.heard += hub->OnLevelFailed.Add(&OnLevelEnded);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* shape) {
    static_cast<BrowserShape*>(shape)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

struct BrowserShape::Page {
    std::unique_ptr<loom::web::BrowserCanvas> canvas;
    loom::web::TouchInputSource touches{kCanvas};
    loom::web::VibrationHapticsBackend vibration;
    std::unique_ptr<loom::gl::SceneRenderer> renderer;
    std::unique_ptr<loom::gl::RenderSystem> render;
    // The 3D picture's size and multisampling, following the measured frame time (a phone's GPU at
    // ratio 3 cannot fill every pixel of every frame); the overlay stays at the canvas's full size.
    std::unique_ptr<loom::ResolutionScaler> scaler;
};

BrowserShape::BrowserShape(const ShapeOptions& options) : options_(options) {
    if (options_.assetsDir.empty()) options_.assetsDir = "/assets";        // the page's preloaded data
    if (options_.storePath.empty()) options_.storePath = "/save/loomline.db";  // mounted on IndexedDB
    std::error_code ec;
    if (std::filesystem::is_regular_file(kServedAnalyticsSettings, ec)) options_.analyticsSettings = kServedAnalyticsSettings;
}

BrowserShape::~BrowserShape() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

int BrowserShape::Start() {
    std::string error;
    page_ = std::make_unique<Page>();
    page_->canvas = loom::web::BrowserCanvas::Create(kCanvas, error);
    if (!page_->canvas) {
        SayOnPage("fatal", "This browser cannot show the game: " + error + ".");
        return 1;
    }
    page_->canvas->FitToPage(width_, height_);
    // Music and effects through OpenAL over Web Audio. The browser keeps its audio context suspended
    // until the player's first touch, which the page's script then uses to start it.
    loom::AudioDevice::OpenDefault();
    // The music is not in the data file: the page fetches each track after the first frame, and the
    // game plays silently until it lands (loomline_file_arrived).
    loom::AudioClip::AwaitMissingMusic([](const std::string& path) {
        EM_ASM({ if (Module["loomFetchLater"]) Module["loomFetchLater"](UTF8ToString($0)); }, path.c_str());
    });
    ShapeDevices devices;
    devices.input = &page_->touches;
    devices.haptics = &page_->vibration;
    devices.openStore = [](const std::filesystem::path& path) -> std::unique_ptr<loom::KeyValueStore> {
        return std::make_unique<loom::web::BrowserKeyValueStore>(path, ProgressKeys());
    };
    devices.httpPoster = [this] {
        auto poster = std::make_unique<loom::web::FetchHttpPoster>();
        poster->SetOnSettled([this] { OnCollectorAnswered(); });
        return poster;
    };
    if (const int status = session_.Open(options_, loom::RuntimePlatform::WebGL, width_, height_, std::move(devices))) {
        SayOnPage("fatal", "The game's data could not be read; the console says which file.");
        return status;
    }
    if (!MakeRenderer(error)) {
        SayOnPage("fatal", "The game could not start its drawing: " + error);
        return 1;
    }
    fast_ = PageAsks("fast");
    drawing_ = !PageAsks("nodraw");
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    last_ = emscripten_get_now();
    return 0;
}

bool BrowserShape::Frame() {
    if (failed_ || session_.done()) return false;
    if (options_.frames >= 0 && frames_ >= options_.frames) return false;
    const double now = emscripten_get_now(), last = last_;
    const double dt = std::clamp((now - last) / 1000.0, 0.0, kLongestFrame);
    last_ = now;
    if (page_->canvas->contextLost()) return true;  // the page says so; nothing is drawn until it returns
    if (page_->canvas->TakeRestored()) RecoverRenderer();
    if (failed_) return false;
    if (loom::Application::isPaused()) return true;
    FitToPage();
    if (!fast_ && drawing_) FollowFrameTime((now - last) / 1000.0);
    if (!fast_) {
        Step(session_.fixedFrames() ? GameSession::kFixedFrame : dt, drawing_);
    } else {
        // Fixed frames until the budget is spent; only the first is drawn.
        for (bool first = true; first || emscripten_get_now() - now < kFastBudgetMs; first = false) {
            Step(GameSession::kFixedFrame, drawing_ && first);
            if (session_.done() || (options_.frames >= 0 && frames_ >= options_.frames)) break;
        }
    }
    return true;
}

void BrowserShape::Step(double seconds, bool draw) {
    page_->render->SetDrawing(draw);
    const double start = emscripten_get_now();
    gMoments.frame = frames_;
    FollowHub();
    session_.Frame(seconds);
    const double took = (emscripten_get_now() - start) / 1000.0;
    stepSeconds_ += took;
    if (frames_ >= kWarmFrames) warmStepSeconds_ += took;
    if (++frames_ == 1) EM_ASM({
        if (Module["loomFirstFrame"]) Module["loomFirstFrame"]();
        if (Module["loomShown"]) Module["loomShown"]();
    });
}

int BrowserShape::Finish() {
    const int status = session_.Close();
    if (status == 2) SayOnPage("fatal", "The game's data could not be read; the console says which file.");
    SyncSaves();
    return failed_ ? 1 : status;
}

void BrowserShape::FitToPage() {
    page_->canvas->FitToPage(width_, height_);
    loom::Screen::SetSize(width_, height_);
    page_->touches.SetSurface(width_, height_, page_->canvas->pixelRatio());
    page_->render->SetSurfaceSize(width_, height_);
}

bool BrowserShape::MakeRenderer(std::string& error) {
    auto renderer = std::make_unique<loom::gl::SceneRenderer>();
    if (!renderer->Init(error)) return false;
    if (page_->render) session_.game().engine().RemoveSystem(page_->render.get());
    page_->render.reset();
    page_->renderer = std::move(renderer);
    page_->render = std::make_unique<loom::gl::RenderSystem>(*page_->renderer);  // follows a scene switch
    page_->render->SetSurfaceSize(width_, height_);
    // Multisampling where the GPU is real and the frames allow it; none on a software renderer.
    const int samples = loom::gl::RenderQuality::ForRenderer(page_->canvas->RendererName()).samples;
    // --render-scale holds the scale; multisampling and the shadows still follow the frames.
    const float asked = options_.autoRenderScale ? 0.0f : options_.renderScale;
    page_->scaler = std::make_unique<loom::ResolutionScaler>(loom::ResolutionScaler::Limits{
        .lowest = asked > 0 ? asked : kLowestPictureScale, .highest = asked > 0 ? asked : 1.0f, .samples = samples,
        .budget = 1.0 / 60.0, .fallbacks = kNoShadows});
    ApplyPictureQuality();
    session_.AddSystem(page_->render.get());
    return true;
}

void BrowserShape::FollowFrameTime(double seconds) {
    if (page_->scaler->Frame(seconds)) ApplyPictureQuality();
}

void BrowserShape::ApplyPictureQuality() {
    const loom::ResolutionScaler& scaler = *page_->scaler;
    const bool cssPixels = scaler.fallback() >= kCssPixels;
    loom::gl::RenderQuality quality;
    quality.samples = scaler.samples();
    quality.scale = cssPixels ? 1.0f : scaler.scale();
    quality.shadows = scaler.fallback() < kNoShadows;
    page_->render->SetQuality(quality);
    page_->canvas->LimitPixelRatio(cssPixels ? 1.0 : loom::web::BrowserCanvas::kAnyRatio);
}

// Every GL object died with the old context: shaders, meshes and textures are made again.
void BrowserShape::RecoverRenderer() {
    std::string error;
    if (MakeRenderer(error)) {
        loom::Log::Warning("WebGL context restored; the renderer was rebuilt");
        SayOnPage("restored", "");
        return;
    }
    SayOnPage("fatal", "The game lost its drawing and could not get it back: " + error);
    failed_ = true;
}

// While hidden no frame runs: each collector's answer moves the delivery on (what it took leaves the
// outbox, and that removal is committed and copied; the next batch goes), so what waited when the page
// was hidden still leaves, batch after batch.
void BrowserShape::OnCollectorAnswered() {
    loom::AnalyticsDelivery* delivery = loom::AnalyticsDelivery::Active();
    if (!hidden_ || !delivery) return;
    delivery->Step();
    session_.game().store().Commit();
}

void BrowserShape::SetHidden(bool hidden) {
    hidden_ = hidden;
    if (hidden) page_->touches.ReleaseAll();
    session_.game().engine().SetPaused(hidden);
    session_.game().store().Commit();
    // A hidden page may never run another frame: what waits for a collector goes now, with keepalive.
    if (loom::AnalyticsDelivery* delivery = loom::AnalyticsDelivery::Active(); hidden && delivery) delivery->SendNow();
    SyncSaves();
    if (!hidden) last_ = emscripten_get_now();  // the time away is not game time
}

std::string BrowserShape::Probe() const {
    const PlayerController* player = PlayerController::Instance;
    const float x = player ? player->transform()->position().x : 0.0f;
    const loom::KeyValueStore& store = loom::KeyValueStore::Main();
    const struct mallinfo heap = mallinfo();
    const loom::gl::RenderQuality quality = page_ && page_->render ? page_->render->quality() : loom::gl::RenderQuality{};
    const loom::gl::RenderStats stats = page_ && page_->render ? page_->render->stats() : loom::gl::RenderStats{};
    return fmt::format(
        R"({{"frames":{},"stepMs":{:.4f},"warmFrames":{},"warmStepMs":{:.4f},"paused":{},"playerX":{},"hasPlayer":{},"botRuns":{},)"
        R"("maxFinishedLevel":{},"lastFinishedLevel":{},"width":{},"height":{},"heapBytes":{},"heapUsed":{},)"
        R"("frame":{},"yarnFrame":{},"endFrame":{},"pictureScale":{:.3f},"samples":{},"shadows":{},"pixelRatio":{:.3f},)"
        R"("drawCalls":{},"triangles":{},"shadowCasters":{},"analyticsWaiting":{},"playScreen":{}}})",
        frames_, frames_ > 0 ? 1000.0 * stepSeconds_ / static_cast<double>(frames_) : 0.0, kWarmFrames,
        frames_ > kWarmFrames ? 1000.0 * warmStepSeconds_ / static_cast<double>(frames_ - kWarmFrames) : 0.0,
        loom::Application::isPaused() ? "true" : "false", x, player ? "true" : "false", session_.botRuns(),
        store.GetInt("Stats_MaxFinishedLevel", 0), store.GetInt("Stats_LastFinishedLevel", 0), width_, height_,
        emscripten_get_heap_size(), heap.uordblks, gMoments.frame, gMoments.yarn, gMoments.end,
        quality.scale, quality.samples, quality.shadows ? "true" : "false", page_ ? page_->canvas->pixelRatio() : 1.0,
        stats.drawCalls, stats.triangles, stats.shadowCasters,
        loom::AnalyticsDelivery::Active() ? loom::AnalyticsDelivery::Active()->Waiting() : 0, PlayScreenRects());
}

namespace {
// The shape outlives main(): the page's callback runs it from then on.
BrowserShape* gShape = nullptr;

void RunOneFrame(void*) {
    if (gShape->Frame()) return;
    gShape->Finish();
    emscripten_cancel_main_loop();
}
}  // namespace

int RunBrowser(const ShapeOptions& options) {
    loom::Log::SetConsoleWriter(&WriteToPageConsole);
    gShape = new BrowserShape(options);
    if (const int status = gShape->Start(); status != 0) return status;
    // 0 frames per second: the display's own rate (requestAnimationFrame), and no simulated infinite
    // loop, so main returns and the page stays responsive.
    emscripten_set_main_loop_arg(&RunOneFrame, nullptr, 0, EM_FALSE);
    return 0;
}

}  // namespace loomline::app

// For the page: the bytes of a file the game awaits (`path` as the game asked for it) have arrived.
extern "C" EMSCRIPTEN_KEEPALIVE void loomline_file_arrived(const char* path, const std::uint8_t* bytes, int size) {
    std::string error;
    std::vector<std::uint8_t> copy(bytes, bytes + std::max(0, size));
    if (loom::AudioClip::Arrive(path, std::move(copy), error)) loom::Log::Info(fmt::format("Arrived: {}", path));
    else loom::Log::Warning(fmt::format("{}: {}; the game goes on without it", path, error));
}

// For the page and its tests: the running game's state as JSON (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* loomline_probe() {
    static std::string text;
    text = loomline::app::gShape ? loomline::app::gShape->Probe() : std::string("{}");
    return text.c_str();
}

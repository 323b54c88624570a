// The browser shape: the same game scene on the page's canvas (WebGL2, through the GLES 3 renderer),
// driven by the page's animation-frame callback one Frame at a time (a tab must never block), with the
// page's touches as input (or the bot, ?bot), saves in IndexedDB and vibration through the page. The
// game pauses while the tab is hidden; a lost WebGL context pauses drawing until the browser gives it
// back, and the renderer is then rebuilt. ?fast runs as many fixed 1/60 s frames as fit in each
// animation frame (for the bot and the figures), drawing only the first; ?render-scale=S holds the 3D
// picture at S of the canvas's sides, as a slow device would have it (for the tests of the picture).
#pragma once

#include <memory>
#include <string>

#include "app/ProgramSession.h"
#include "app/Shape.h"
#include "app/ShapeOptions.h"

namespace loomline::app {

class BrowserShape final : public Shape {
public:
    explicit BrowserShape(const ShapeOptions& options);
    ~BrowserShape() override;

    int Start() override;
    bool Frame() override;
    int Finish() override;

    // What the page and its tests can read of the running game, as one JSON object.
    std::string Probe() const;
    // The tab was hidden (true) or shown again.
    void SetHidden(bool hidden);

private:
    struct Page;  // the canvas, renderer, touches and vibration

    bool MakeRenderer(std::string& error);
    void RecoverRenderer();
    void FitToPage();
    void FollowFrameTime(double seconds);
    void ApplyPictureQuality();
    void Step(double seconds, bool draw);
    void OnCollectorAnswered();

    ShapeOptions options_;
    std::unique_ptr<Page> page_;
    ProgramSession session_;  // after the page: goes first, while the canvas still exists
    double last_ = 0;
    long long frames_ = 0;    // game frames run
    double stepSeconds_ = 0;  // wall time spent in them
    // The same from frame kWarmFrames on, once the browser has compiled the code the game runs: the
    // figure to set against the native program over the same frames.
    static constexpr long long kWarmFrames = 600;
    double warmStepSeconds_ = 0;
    int width_ = 1, height_ = 1;
    bool fast_ = false, drawing_ = true, failed_ = false, hidden_ = false;
};

// Starts the browser shape and hands it to the page's main loop; main() returns after this.
int RunBrowser(const ShapeOptions& options);

}  // namespace loomline::app

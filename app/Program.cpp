// Command line → shape. Every shape runs the same game scene (the window starts at the entry scene, which
// loads it); they differ in what drives the frames and where the picture and the input come from. The
// browser build has an entry of its own (BrowserProgram.cpp).
#include "app/Program.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/CommandLine.h"
#include "app/Shapes.h"
#include "app/ShapeOptions.h"
#include "app/StopSignals.h"
#include "platform/core/Log.h"

namespace loomline::app {

namespace {

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// A player (in the window or the browser) starts at the logo and the loading screen. A named scene is
// started as asked, and the bot or a script plays from the game scene as headless does, so their runs
// stay the same.
void StartAtTheEntryScene(const CommandLine& line, ShapeOptions& options) {
    // A scale asked for is kept; otherwise a software renderer chooses its own by the frames' times.
    options.autoRenderScale = !line.renderScaleGiven;
    if (!line.sceneGiven && !options.bot && !options.editor && options.inputFile.empty()) options.scene = "scenes/Entry.json";
}

}  // namespace

int Run(int argc, char** argv) {
    loom::Log::SetRecording(false);
    // Past a file-size limit a write should fail (and be reported, with progress kept for a later save),
    // not kill the game.
    signal(SIGXFSZ, SIG_IGN);
    CommandLine line;
    if (const int status = ParseCommandLine(argc, argv, line); status >= 0) return status;
    ShapeOptions& options = line.options;
    if (line.checkLevels) return RunCheckLevels(options);
    if (line.levelsGiven && !options.bot) {
        std::fprintf(stderr, "loomline: --levels %d: counts the bot's finished runs, expected with --bot\n", options.levels);
        return 2;
    }
    if (!options.editLevel.empty() && !options.editor) {
        std::fprintf(stderr, "loomline: --level %s: opens a level template in the editor, expected with --editor\n", options.editLevel.c_str());
        return 2;
    }
    if (!options.saveTo.empty() && !options.editor) {
        std::fprintf(stderr, "loomline: --save-to %s: saves the editor's track, expected with --editor\n", options.saveTo.c_str());
        return 2;
    }
    const bool plays = options.bot || !options.inputFile.empty();
    if (options.screenshot.empty() && !line.headless && !HasDisplay() && !plays) {
        std::fprintf(stderr, "loomline: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                             "expected a display, or --headless with --bot or --input to play without one\n");
        return 2;
    }
    std::unique_ptr<Shape> shape;
    if (!options.screenshot.empty()) shape = std::make_unique<ScreenshotShape>(options);
    else if (line.headless || !HasDisplay()) shape = std::make_unique<HeadlessShape>(options);
    else {
        StartAtTheEntryScene(line, options);
        shape = std::make_unique<WindowShape>(options);
    }
    InstallStopSignals();
    const int status = RunShape(*shape);
    std::fflush(stdout);
    return StopSignal() != 0 ? 128 + StopSignal() : status;
}

}  // namespace loomline::app

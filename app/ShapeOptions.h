// What the command line asked for, shared by every shape of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"

namespace loomline::app {

struct ShapeOptions {
    std::string scene = "scenes/Game.json";  // relative to the assets folder, or a path to a file
    std::string assetsDir;                   // empty: the shipped assets/ folder
    std::string storePath;                   // empty: the user's data folder
    std::string inputFile;                   // scripted input, one line per frame
    std::string recordFile;                  // write the frames' input in the same format
    int frames = -1;                         // -1: until the game quits (or the bot is done)
    int levels = -1;                         // with the bot: stop after this many finished runs
    bool bot = false;
    bool editor = false;                     // the level editing tool and the debug keys in the game scene
    std::string editLevel;                   // with --editor: a level template file to go on editing
    std::string saveTo;                      // with --editor: where S saves the track as a level template
    float botSkill = 1.0f;                   // 1: plays well; lower values err on purpose
    std::uint32_t botSeed = 1;               // the bot's own generator: the same seed plays the same run
    int width = 540, height = 960;
    std::string screenshot;                  // PNG path for the screenshot shape
    int msaa = -1;                           // window: MSAA samples; -1 picks by renderer (none on software)
    float renderScale = 1.0f;                // window, browser: the 3D picture's size as a fraction of the screen
    bool autoRenderScale = true;             // choose the scale by the frames' times (window: on a software renderer)
    bool stats = false;                      // window: frame figures on screen and at exit
    std::optional<loom::RuntimePlatform> platform;
    std::vector<std::string> collectors;     // analytics collectors: URL (every service) or SERVICE=URL
    std::string analyticsSettings;           // a file read in place of the assets' settings/Analytics.json
    std::vector<std::string> checkLevels;    // the level validator's files (empty: all shipped)
};

}  // namespace loomline::app

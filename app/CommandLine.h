// The command line read into what the shapes need. Its parser (CLI11, a large header) is kept to
// CommandLine.cpp alone, so the rest of the program compiles without it.
#pragma once

#include "app/ShapeOptions.h"

namespace loomline::app {

struct CommandLine {
    ShapeOptions options;
    bool headless = false;
    bool checkLevels = false;
    // Which options were given at all (a default value cannot tell).
    bool sceneGiven = false;
    bool levelsGiven = false;
    bool renderScaleGiven = false;
};

// Reads argv into `out`. -1 when the program goes on; otherwise the exit status: 0 after the help was
// printed, 2 after one line on stderr naming the option that was refused.
int ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace loomline::app

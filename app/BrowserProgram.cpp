// The browser build's entry point. The page passes only a few keys of its address's query as arguments
// (web/loomline.pre.js: ?bot&levels=3&skill=0.5&bot-seed=7&frames=600&render-scale=0.5), so they are read here by hand:
// the desktop program's command-line parser, with its help, configuration files and formatting, would
// be about a sixth of the page's download for six options. A value out of range is refused with one
// line naming the option, as the desktop program does, and the page says it too. Built in the browser build only.
#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/BrowserShape.h"
#include "app/Program.h"
#include "app/ShapeOptions.h"
#include "platform/core/Log.h"

namespace loomline::app {

namespace {

// A numeric option: its name, the range it accepts, whether it must be written as a whole number, and
// where its value goes.
struct NumericOption {
    std::string_view name;
    double lo, hi;
    bool whole;
    void (*set)(ShapeOptions&, double);
};

constexpr NumericOption kNumericOptions[] = {
    {"--levels", 1, 1000000, true, [](ShapeOptions& o, double v) { o.levels = static_cast<int>(v); }},
    {"--frames", 0, 100000000, true, [](ShapeOptions& o, double v) { o.frames = static_cast<int>(v); }},
    {"--skill", 0, 1, false, [](ShapeOptions& o, double v) { o.botSkill = static_cast<float>(v); }},
    {"--bot-seed", 1, 4294967295.0, true, [](ShapeOptions& o, double v) { o.botSeed = static_cast<std::uint32_t>(v); }},
    // The 3D picture held at this scale, as a slow device's frames would drive it (for the picture's tests).
    {"--render-scale", 0.1, 1, false, [](ShapeOptions& o, double v) {
         o.renderScale = static_cast<float>(v);
         o.autoRenderScale = false;
     }},
};

// The option's value read from `text`, or false when it is not a number of the option's kind in its
// range (NaN included: every comparison with it is false, so it is tested apart).
bool ReadValue(const NumericOption& option, std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    if (option.whole) {
        long long v = 0;
        const auto [stop, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || stop != end) return false;
        value = static_cast<double>(v);
    } else {
        // This library has no floating-point from_chars; strtod needs the text to end where it stops.
        const std::string copy(text);
        char* stop = nullptr;
        value = std::strtod(copy.c_str(), &stop);
        if (copy.empty() || stop != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    }
    return value >= option.lo && value <= option.hi;
}

// One line on the console, and the same on the page in place of a loading bar that would never fill.
int Refuse(std::string_view option, std::string_view text, const NumericOption* numeric) {
    const std::string line = !numeric        ? fmt::format("unexpected argument '{}'", text)
                             : numeric->whole ? fmt::format("{}: expected a whole number from {} to {}, got {}", option,
                                                            numeric->lo, numeric->hi, text)
                                              : fmt::format("{}: expected a number from {} to {}, got {}", option,
                                                            numeric->lo, numeric->hi, text);
    std::fprintf(stderr, "loomline: %s\n", line.c_str());
    EM_ASM({ if (Module["loomSay"]) Module["loomSay"]("fatal", "The game cannot start as asked: " + UTF8ToString($0)); },
           line.c_str());
    return 2;
}

}  // namespace

int Run(int argc, char** argv) {
    loom::Log::SetRecording(false);
    ShapeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--bot") {
            options.bot = true;
            continue;
        }
        const NumericOption* numeric = nullptr;
        for (const NumericOption& option : kNumericOptions)
            if (option.name == arg) numeric = &option;
        if (!numeric) return Refuse(arg, arg, nullptr);
        const std::string_view text = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        double value = 0;
        if (!ReadValue(*numeric, text, value)) return Refuse(arg, text, numeric);
        numeric->set(options, value);
    }
    // A player starts at the logo and the loading screen; the bot plays from the game scene, as it does
    // on the desktop, so its runs stay the same. The picture's scale follows the frames' times unless
    // --render-scale holds it.
    if (!options.bot) options.scene = "scenes/Entry.json";
    return RunBrowser(options);
}

}  // namespace loomline::app

// CommandLine: the program's options, their ranges and their help, through CLI11.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace loomline::app {

namespace {

// A float option's value, refused unless it is a finite number in [lo, hi]. CLI::Range alone would let
// NaN through: every comparison with it is false.
CLI::Validator FiniteIn(double lo, double hi) {
    // CLI11 takes an empty string from a validator as acceptance and any other string as the
    // reason for refusal. The text is only checked here, never changed; the second argument is the
    // range the help shows.
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            std::size_t used = 0;
            double v = 0;
            try {
                // stod stops quietly at the first character it cannot use, so the count it fills
                // in is compared with the whole length: "0.5x" gives 3 against 4 and is refused.
                v = std::stod(text, &used);
            } catch (const std::exception&) {
                // stod throws for a word and also for a number too large for a double. For "1e999"
                // the count 0 differs from its length 5, so the check below refuses it with the
                // same message.
                used = 0;
            }
            if (used != text.size() || !std::isfinite(v) || v < lo || v > hi)
                return fmt::format("expected a number from {} to {}, got {}", lo, hi, text);
            return {};
        },
        fmt::format("FLOAT in [{} - {}]", lo, hi));
}

// A whole-number option's value, refused unless it is written as one (no exponent, no fraction) and lies
// in [lo, hi].
CLI::Validator WholeIn(long long lo, long long hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            long long v = 0;
            // The end pointer has to reach the end of the text: "1e3" stops at the e and "12.5" at
            // the point, so both are refused. A number too large for long long sets ec instead,
            // and a minus sign is read and left to the range test.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
                return fmt::format("expected a whole number from {} to {}, got {}", lo, hi, text);
            return {};
        },
        fmt::format("INT in [{} - {}]", lo, hi));
}

// The multisampling choices.
CLI::Validator Samples() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The choices are compared as text, not as numbers, so "04" is refused although it
            // means 4.
            if (text == "0" || text == "2" || text == "4" || text == "8") return {};
            return fmt::format("expected 0, 2, 4 or 8 samples, got {}", text);
        },
        "0|2|4|8");
}

// An input script: a file that is there (a folder or a missing file is refused by name).
CLI::Validator ScriptFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            // The folder test comes first because a folder also passes the exists test below and
            // would then be accepted as a script. With the error code, a path that cannot be
            // examined is reported as missing instead of throwing.
            if (std::filesystem::is_directory(text, ec)) return text + ": is a folder, expected an input script file";
            if (!std::filesystem::exists(text, ec)) return text + ": no such file, expected an input script file";
            return {};
        },
        "FILE");
}

// A level template to edit: a file that is there.
CLI::Validator LevelFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            // This is stricter than ScriptFile: anything but a regular file is refused, a named
            // pipe included.
            if (!std::filesystem::is_regular_file(text, ec)) return text + ": no such file, expected a level template file";
            return {};
        },
        "FILE");
}

// Values outside these ranges are refused with a one-line message naming the option.
void DefineOptions(CLI::App& cli, ShapeOptions& o, bool& headless, bool& checkLevels) {
    // Each option is bound to the caller's variable by reference, so those variables must outlive
    // the parse. An option that is not given leaves its variable at the default it already had.
    cli.add_flag("--headless", headless, "run the game scene with no window, GL or audio (fixed 1/60 s frames)");
    cli.add_option("--scene", o.scene, "scene file (relative to the assets folder, or a path)");
    cli.add_option("--assets", o.assetsDir, "assets folder (default: the shipped one)");
    cli.add_option("--store", o.storePath, "save store file (default: the user's data folder)");
    cli.add_option("--collector", o.collectors,
                   "send analytics events to a collector: URL for every service, or SERVICE=URL (publisher, "
                   "progression, app_events, standard); overrides settings/Analytics.json");
    cli.add_option("--frames", o.frames, "number of frames to run")->check(WholeIn(0, 100000000));
    cli.add_option("--input", o.inputFile, "scripted input, one line per frame")->check(ScriptFile());
    cli.add_option("--record", o.recordFile, "write the frames' input to this file");
    cli.add_flag("--bot", o.bot, "let the bot play");
    cli.add_flag("--editor", o.editor, "lay out a level: the game scene with the level editing tool and the debug keys");
    cli.add_option("--level", o.editLevel, "with --editor: a level template file to go on editing")->check(LevelFile());
    cli.add_option("--save-to", o.saveTo, "with --editor: the level template file S saves the track to");
    cli.add_option("--skill", o.botSkill, "the bot's skill, 0 (errs a lot) to 1 (plays well)")->check(FiniteIn(0.0, 1.0));
    // CLI::Range is enough here because the value is an integer, which has no NaN. Its bounds are
    // the full unsigned 32-bit range without 0.
    cli.add_option("--bot-seed", o.botSeed, "with --bot: seed of the bot's own choices, 1 to 4294967295 (default 1)")
        ->check(CLI::Range(std::uint32_t{1}, std::numeric_limits<std::uint32_t>::max()));
    cli.add_option("--levels", o.levels, "with --bot: stop after this many finished runs")->check(WholeIn(1, 1000000));
    cli.add_option("--screenshot", o.screenshot, "write an offscreen frame of the game scene to this PNG file");
    cli.add_option("--msaa", o.msaa, "window: multisampling, 0 (none), 2, 4 or 8 samples (default: 4 on a GPU, none on a software renderer)")
        ->check(Samples());
    // The browser program keeps its own table of ranges and takes this option down to 0.1, so a
    // change to the limits here does not reach it.
    cli.add_option("--render-scale", o.renderScale, "window: draw at this fraction of the window's size, 0.5 to 1, and stretch")
        ->check(FiniteIn(0.5, 1.0));
    cli.add_flag("--stats", o.stats, "window: show frames a second, frame times, draw calls and triangles, and print them at exit");
    cli.add_option("--width", o.width, "picture width in pixels")->check(WholeIn(16, 8192));
    cli.add_option("--height", o.height, "picture height in pixels")->check(WholeIn(16, 8192));
    cli.add_flag("--check-levels", checkLevels, "validate level templates (all shipped ones, or the files given)");
    // This is positional: it collects the words that belong to no option, whether or not
    // --check-levels is there. ParseCommandLine sorts out the difference after the parse.
    cli.add_option("files", o.checkLevels, "level files for --check-levels");
}

}  // namespace

// Returns -1 when the program should go on, otherwise the status to exit with: 0 after the help, 2
// after a refusal. After a refusal, out may already hold some of the values.
int ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Loomline: a level-based 3D runner"};
    ShapeOptions& options = out.options;
    DefineOptions(cli, options, out.headless, out.checkLevels);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help too, with exit code 0; exit() then prints the help and returns
        // that 0. Real errors are printed here instead, as one line with the program's name, and
        // all give status 2 whatever code CLI11 has for them.
        if (e.get_exit_code() == 0) return cli.exit(e);
        std::fprintf(stderr, "loomline: %s\n", e.what());
        return 2;
    }
    // A stray word parses without error as a level file, so "loomline foo" gets this far with
    // files holding "foo" and is refused here. Only the first such word is named.
    if (!options.checkLevels.empty() && !out.checkLevels) {
        std::fprintf(stderr, "loomline: unexpected argument '%s'\n", options.checkLevels.front().c_str());
        return 2;
    }
    // The values alone cannot tell a default from the same value typed by the user, so the count
    // of appearances is kept beside them. It is meaningful only after the parse.
    out.sceneGiven = cli.count("--scene") > 0;
    out.levelsGiven = cli.count("--levels") > 0;
    out.renderScaleGiven = cli.count("--render-scale") > 0;
    return -1;
}

}  // namespace loomline::app

// Hostile asset files through the real program: a copy of the shipped assets with one file replaced,
// started directly and through the entry scene. Every row says the exit status, the one line the program
// says about the file, and the program's peak memory (the child's own, from the system) stays small: a
// file that states gigabytes gets nothing sized by what it states. What the game cannot start without
// fails the start and leaves the store as it was; what it can do without is said once and skipped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using HostileAssets = ProgramTest;

struct Measured {
    int status = -1;
    std::string out;
    long peakKb = 0;  // the child's largest resident size
};

// Runs the program through sh and waits for that one child, whose usage covers the program it waited for.
Measured RunMeasured(const std::string& args) {
    Measured m;
#ifndef __EMSCRIPTEN__  // the browser build starts no program (the tests skip themselves there)
    int fds[2];
    if (pipe(fds) != 0) return m;
    const std::string command = std::string(LOOM_EXE) + " " + args;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) m.out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int raw = 0;
    rusage usage{};
    wait4(pid, &raw, 0, &usage);
    m.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    m.peakKb = usage.ru_maxrss;
#else
    (void)args;
#endif
    return m;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The font with its first table's offset moved past the end of the file.
void FontTablePastTheEnd(const fs::path& file) {
    std::string bytes = ReadFile(file.string());
    const unsigned char far[4] = {0xff, 0xff, 0xff, 0x00};
    for (int i = 0; i < 4; ++i) bytes[12 + 8 + i] = static_cast<char>(far[i]);
    std::ofstream(file, std::ios::binary) << bytes;
}

// The file with every number in it set to 0 (valid data that describes nothing playable).
void EveryNumberZero(const fs::path& file) {
    std::function<void(nlohmann::json&)> zero = [&](nlohmann::json& v) {
        if (v.is_number()) v = 0;
        if (v.is_structured())
            for (auto& e : v) zero(e);
    };
    nlohmann::json j = nlohmann::json::parse(ReadFile(file.string()));
    zero(j);
    std::ofstream(file) << j.dump();
}

TEST_F(HostileAssets, EachHostileFileIsRefusedOrSkippedWithOneLineInLittleMemory) {
    const fs::path fixtures = fs::path(LOOM_SOURCE_DIR) / "tests/fixtures/hostile";
    const std::string deep(100000, '[');
    struct Case {
        const char* name;
        const char* file;  // in the assets folder
        std::function<void(const fs::path&)> change;
        int status;        // 2: refused before the first frame; 0: played on without it
        std::string line;  // after the file's name
    };
    auto text = [](std::string t) { return [t](const fs::path& f) { std::ofstream(f, std::ios::binary) << t; }; };
    auto copy = [&](const char* name) {
        return [&fixtures, name](const fs::path& f) { fs::copy_file(fixtures / name, f, fs::copy_options::overwrite_existing); };
    };
    auto respell = [](std::string from, std::string to) {
        return [from, to](const fs::path& f) {
            std::string t = ReadFile(f.string());
            t.replace(t.find(from), from.size(), to);
            std::ofstream(f, std::ios::binary | std::ios::trunc) << t;
        };
    };
    const Case cases[] = {
        {"a font that is not a font", "fonts/DejaVuSans-Bold.ttf", text("hello\n"), 2,
         ": shorter than a font's header (12 bytes)"},
        {"no font", "fonts/DejaVuSans-Bold.ttf", [](const fs::path& f) { fs::remove(f); }, 2, ": missing Font asset"},
        {"a font table past the end", "fonts/DejaVuSans-Bold.ttf", &FontTablePastTheEnd, 2,
         ": offset 12: table \"FFTM\" at 4294967040"},
        {"a malformed layer table", "settings/Layers.json", text("{\"layers\": {\"8\": \"StairClimb\","), 2,
         ": line 1, column 31: malformed JSON: syntax error"},
        {"a layer beyond the table", "settings/Layers.json", text("{\"layers\": {\"40\": \"High\"}}"), 2,
         ": /layers/40: expected a layer number from 0 to 31 as the key"},
        {"a deeply nested clip", "clips/character/Walk.json", text(deep), 2,
         ": line 1, column 257: malformed JSON: arrays and objects nested more than 256 deep"},
        {"a deeply nested screen", "prefabs/ui/PlayView.json", text("{\"name\": " + deep), 2,
         ": line 1, column 265: malformed JSON: arrays and objects nested more than 256 deep"},
        {"no game scene", "scenes/Game.json", [](const fs::path& f) { fs::remove(f); }, 2, ": missing asset file"},
        {"a game scene cut short", "scenes/Game.json", text("{\"name\": \"Game\", \"objects\": ["), 2,
         ": line 1, column 30: malformed JSON"},
        {"a level template with every number 0", "levels/Level01.json", &EveryNumberZero, 2,
         ": a run takes 5 s at the character's speed; a level should take "},
        {"a misspelt tag in an obstacle", "prefabs/level/ObstacleBlock.json",
         respell("\"tag\": \"Obstacle\"", "\"tag\": \"Obstacel\""), 2, ": /tag: unknown tag \"Obstacel\" (the tags the game declares: "},
        {"a misspelt float in a clip", "clips/character/Walk.json", respell("\"Smile\"", "\"Smlie\""), 2,
         ": /floats/Smlie: unknown float \"Smlie\" (the floats the game reads: Smile)"},
        {"a sound effect that is not Ogg", "audio/sfx/Yarn.ogg", text("hello\n"), 0,
         ": offset 0: not an Ogg page; the game goes on without it"},
        {"a sound effect claiming 4 billion samples", "audio/sfx/Yarn.ogg", copy("Granule.ogg"), 0,
         ": offset 3458: the stream claims 4294967280 samples"},
        {"a sound effect with a 2 GB comment", "audio/sfx/Yarn.ogg", copy("Vendor.ogg"), 0,
         ": offset 58: a vendor string of 2147483632 bytes in a comment header of 102 bytes"},
        {"a picture of 16384 x 16384 pixels", "textures/ui/home.png", copy("Huge.png"), 0,
         ": picture of 16384 x 16384 pixels, more than the 4194304 pixels a picture may have; the game goes on"},
        {"a picture whose image data starts empty", "textures/ui/home.png", copy("EmptyImageData.png"), 0,
         ": offset 293: PNG chunk \"IDAT\" is empty and comes before any image data; the game goes on without it"},
        {"a picture that is not one", "textures/hair/Hair0.png", text("hello\n"), 0,
         ": cannot decode image: unknown image type; the game goes on without it"},
    };
    const std::string store = Path("store.db");
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) + "INSERT INTO entries VALUES ('GemsCount', 1, 7, NULL, NULL)"), "");
    const std::string before = Rows(store, "SELECT * FROM entries ORDER BY key");
    const std::string starts[] = {"--headless --frames 60", "--headless --scene scenes/Entry.json --frames 400"};
    int n = 0;
    for (const Case& c : cases) {
        const fs::path assets = dir / ("assets" + std::to_string(++n));
        fs::copy(fs::path(LOOM_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        c.change(assets / c.file);
        const std::string line = (assets / c.file).generic_string() + c.line;
        for (const std::string& start : starts) {
            const Measured m = RunMeasured(start + " --assets " + assets.string() + " --store " + store);
            const std::string what = std::string(c.name) + ", " + start + "\n" + m.out;
            EXPECT_EQ(m.status, c.status) << what;
            EXPECT_EQ(Count(m.out, line), 1u) << what;
            EXPECT_LT(m.peakKb, 256L * 1024) << what;
            if (c.status == 2) {
                EXPECT_EQ(m.out.find('\n'), m.out.size() - 1) << "one line: " << what;
                EXPECT_EQ(Rows(store, "SELECT * FROM entries ORDER BY key"), before) << what;
            } else {
                EXPECT_NE(m.out.find("GameMotor"), std::string::npos) << "the game went on: " << what;
            }
        }
        fs::remove_all(assets);
    }
}

}  // namespace
}  // namespace loomline::testing

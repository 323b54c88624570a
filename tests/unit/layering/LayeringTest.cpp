// The layering of the source tree, read from its #include lines: the game talks to the engine layer
// only (no window, GL, physics, SQL, audio, browser or JSON library header under game/), the engine
// layer knows nothing of the game, and a module's internal/ headers are for that module's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The header an #include line names, or nothing for any other line (comments included).
std::optional<std::string> IncludedHeader(const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return std::nullopt;
    return m[1].str();
}

bool IsLibraryHeader(std::string_view header) {
    static const std::regex library(
        R"(^(GLFW|GL|GLES\d?|EGL|KHR|Bullet\w*|LinearMath|bullet|emscripten|AL|nlohmann)/)"
        R"(|^(bt\w*|sqlite3\w*|emscripten)\.h$)");
    return std::regex_search(header.begin(), header.end(), library);
}

bool IsGameHeader(std::string_view header) { return header.starts_with("game/"); }

// platform/<module>/internal/... included from outside platform/<module>/.
bool IsForeignInternalHeader(std::string_view file, std::string_view header) {
    const std::size_t at = header.find("/internal/");
    if (!header.starts_with("platform/") || at == std::string_view::npos) return false;
    const std::string_view module = header.substr(0, at + 1);  // "platform/physics/"
    return !file.starts_with(module);
}

struct Rule {
    const char* name;
    const char* folder;  // files under this folder of the source tree are checked
    bool (*breaks)(std::string_view file, std::string_view header);
};

const Rule kRules[] = {
    {"the game includes a library header", "game/",
     [](std::string_view, std::string_view h) { return IsLibraryHeader(h); }},
    {"the engine layer includes the game", "platform/",
     [](std::string_view, std::string_view h) { return IsGameHeader(h); }},
    {"a module's internal header is included from outside it", "",
     [](std::string_view f, std::string_view h) { return IsForeignInternalHeader(f, h); }},
};

const Rule& RuleNamed(std::string_view name) {
    for (const Rule& r : kRules)
        if (name == r.name) return r;
    throw std::logic_error("no such rule");
}

bool IsSourceFile(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// "file:line: #include <header>" for every include under rule.folder that breaks the rule.
std::vector<std::string> Violations(const fs::path& root, const Rule& rule) {
    std::vector<std::string> found;
    for (const char* top : {"platform", "game", "app", "tools", "tests", "bench"}) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            if (!file.starts_with(rule.folder)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::optional<std::string> header = IncludedHeader(line);
                if (header && rule.breaks(file, *header))
                    found.push_back(file + ":" + std::to_string(n) + ": #include " + *header);
            }
        }
    }
    return found;
}

TEST(Layering, RulesReadIncludeLines) {
    struct Case { const char* rule; const char* file; const char* line; bool breaks; };
    const Case cases[] = {
        {"the game includes a library header", "game/player/X.cpp", "#include <GLFW/glfw3.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <GLES3/gl3.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <EGL/egl.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "  #  include <btBulletDynamicsCommon.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <BulletSoftBody/btSoftBody.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <LinearMath/btVector3.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include \"sqlite3.h\"", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <emscripten/html5.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <emscripten.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <AL/al.h>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include <nlohmann/json.hpp>", true},
        {"the game includes a library header", "game/player/X.cpp", "#include \"platform/data/Reflect.h\"", false},
        {"the game includes a library header", "game/player/X.cpp", "#include <vector>", false},
        {"the game includes a library header", "game/player/X.cpp", "// #include <GLFW/glfw3.h>", false},
        {"the game includes a library header", "game/player/X.cpp", "#include \"game/level/Slicer.h\"", false},
        {"the engine layer includes the game", "platform/core/X.cpp", "#include \"game/flow/GameMotor.h\"", true},
        {"the engine layer includes the game", "platform/core/X.cpp", "#include \"platform/core/Scene.h\"", false},
        {"a module's internal header is included from outside it", "game/level/X.cpp",
         "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {"a module's internal header is included from outside it", "platform/render/X.cpp",
         "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {"a module's internal header is included from outside it", "platform/physics/Cloth.cpp",
         "#include \"platform/physics/internal/BulletWorld.h\"", false},
        {"a module's internal header is included from outside it", "platform/render/gl/DrawContext.h",
         "#include \"platform/render/gl/internal/MeshCache.h\"", false},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> header = IncludedHeader(c.line);
        const bool broken = header && RuleNamed(c.rule).breaks(c.file, *header);
        EXPECT_EQ(broken, c.breaks) << c.rule << ": " << c.file << ": " << c.line;
    }
}

TEST(Layering, TheSourceTreeKeepsEveryRule) {
    const fs::path root = LOOM_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    ASSERT_TRUE(fs::is_directory(root / "platform")) << root;
    // The scan reads the game's files at all: a rule every include breaks finds plenty.
    const Rule every{"every include", "game/", [](std::string_view, std::string_view) { return true; }};
    ASSERT_GT(Violations(root, every).size(), 100u);
    for (const Rule& rule : kRules) {
        const std::vector<std::string> found = Violations(root, rule);
        std::string list;
        for (const std::string& v : found) list += "\n  " + v;
        EXPECT_TRUE(found.empty()) << rule.name << ":" << list;
    }
}

}  // namespace

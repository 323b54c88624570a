// The layering rules the build checks before it compiles anything (tools/layering): what each rule
// reads as a break, and the source tree keeping every rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/layering/IncludeRules.h"

namespace loomline::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLibrary = "the game includes a library header";
constexpr const char* kGame = "the engine layer includes the game";
constexpr const char* kInternal = "a module's internal header is included from outside it";

TEST(Layering, RulesReadIncludeLines) {
    struct Case { const char* rule; const char* file; const char* line; bool breaks; };
    const Case cases[] = {
        {kLibrary, "game/player/X.cpp", "#include <GLFW/glfw3.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <GLES3/gl3.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <GL/gl.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <EGL/egl.h>", true},
        {kLibrary, "game/player/X.cpp", "  #  include <btBulletDynamicsCommon.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <BulletSoftBody/btSoftBody.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <LinearMath/btVector3.h>", true},
        {kLibrary, "game/player/X.cpp", "#include \"sqlite3.h\"", true},
        {kLibrary, "game/player/X.cpp", "#include <emscripten/html5.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <emscripten.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <AL/al.h>", true},
        {kLibrary, "game/player/X.cpp", "#include <nlohmann/json.hpp>", true},
        {kLibrary, "game/player/X.cpp", "#include \"platform/data/Reflect.h\"", false},
        {kLibrary, "game/player/X.cpp", "#include <vector>", false},
        {kLibrary, "game/player/X.cpp", "// #include <GLFW/glfw3.h>", false},
        {kLibrary, "game/player/X.cpp", "#include \"game/level/Slicer.h\"", false},
        {kGame, "platform/core/X.cpp", "#include \"game/flow/GameMotor.h\"", true},
        {kGame, "platform/core/X.cpp", "#include \"platform/core/Scene.h\"", false},
        {kInternal, "game/level/X.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {kInternal, "platform/render/X.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {kInternal, "platform/physics/Cloth.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", false},
        {kInternal, "platform/render/gl/DrawContext.h", "#include \"platform/render/gl/internal/MeshCache.h\"", false},
        {kInternal, "platform/ui/gl/CanvasRendererKind.cpp", "#include \"platform/render/gl/internal/TextureCache.h\"", false},
        {kInternal, "platform/ui/gl/CanvasRendererKind.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {kInternal, "platform/ui/Canvas.cpp", "#include \"platform/render/gl/internal/TextureCache.h\"", true},
    };
    for (const Case& c : cases) {
        const IncludeRule* rule = IncludeRules::Named(c.rule);
        ASSERT_NE(rule, nullptr) << c.rule;
        const std::optional<std::string> header = IncludeRules::IncludedHeader(c.line);
        const bool broken = header && rule->breaks(c.file, *header);
        EXPECT_EQ(broken, c.breaks) << c.rule << ": " << c.file << ": " << c.line;
    }
}

TEST(Layering, TheSourceTreeKeepsEveryRule) {
    const fs::path root = LOOM_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    // The scan reads the game's files at all: a rule every include breaks finds plenty.
    const IncludeRule every{"every include", "game/", [](std::string_view, std::string_view) { return true; }};
    ASSERT_GT(IncludeRules::Violations(root, every).size(), 100u);
    for (const IncludeRule& rule : IncludeRules::All()) {
        std::string list;
        for (const std::string& v : IncludeRules::Violations(root, rule)) list += "\n  " + v;
        EXPECT_TRUE(list.empty()) << rule.name << ":" << list;
    }
}

}  // namespace
}  // namespace loomline::tools

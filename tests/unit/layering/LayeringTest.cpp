// The layering rules the build checks before it compiles anything (tools/layering): what each rule
// reads as a break, and the source tree keeping every rule. What include roots fence off, the compiler
// refuses itself (tests/fences).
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

// Tests the include rules twice: on hand-written lines, where the header IncludedHeader finds in a
// line goes to the breaks predicate of a named rule, and on the real tree, where Violations walks
// the files for a rule. Only the second test touches the disk. The string here is the key for the
// lookup, so a rule renamed without it makes Named return null and stops the table test.
constexpr const char* kInternal = "a module's internal header is included from outside it";

TEST(Layering, RulesReadIncludeLines) {
    struct Case { const char* rule; const char* file; const char* line; bool breaks; };
    // The exemptions are pairs of folders: platform/ui/gl may reach into
    // platform/render/gl/internal, but not into platform/physics/internal, and platform/ui itself
    // may do neither. The tools/platform/ui/gl row pins that the including path is matched from
    // its start, not anywhere inside it.
    const Case cases[] = {
        {kInternal, "game/level/X.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {kInternal, "game/level/X.cpp", "  #  include <platform/physics/internal/BulletWorld.h>", true},
        {kInternal, "game/level/X.cpp", "// #include \"platform/physics/internal/BulletWorld.h\"", false},
        {kInternal, "platform/render/X.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {kInternal, "platform/physics/Cloth.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", false},
        {kInternal, "platform/render/gl/DrawContext.h", "#include \"platform/render/gl/internal/MeshCache.h\"", false},
        {kInternal, "platform/ui/gl/CanvasRendererKind.cpp", "#include \"platform/render/gl/internal/TextureCache.h\"", false},
        {kInternal, "platform/ui/gl/CanvasRendererKind.cpp", "#include \"platform/physics/internal/BulletWorld.h\"", true},
        {kInternal, "platform/ui/Canvas.cpp", "#include \"platform/render/gl/internal/TextureCache.h\"", true},
        {kInternal, "tools/platform/ui/gl/X.cpp", "#include \"platform/render/gl/internal/TextureCache.h\"", true},
        {kInternal, "game/level/X.cpp", "#include", false},
    };
    for (const Case& c : cases) {
        const IncludeRule* rule = IncludeRules::Named(c.rule);
        ASSERT_NE(rule, nullptr) << c.rule;
        const std::optional<std::string> header = IncludeRules::IncludedHeader(c.line);
        // The test for a header comes first, so an empty optional is never dereferenced and a line
        // without one counts as no break.
        const bool broken = header && rule->breaks(c.file, *header);
        EXPECT_EQ(broken, c.breaks) << c.rule << ": " << c.file << ": " << c.line;
    }
}

TEST(Layering, TheSourceTreeKeepsEveryRule) {
    const fs::path root = LOOM_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    // The scan reads the game's files at all: a rule every include breaks finds plenty.
    const IncludeRule every{"every include", "game/", [](std::string_view, std::string_view) { return true; }};
    // Without this check a scan that found no files would give empty lists below, and every rule
    // would seem kept.
    ASSERT_GT(IncludeRules::Violations(root, every).size(), 100u);
    for (const IncludeRule& rule : IncludeRules::All()) {
        // Joins all breaks of one rule, so a single failure names each of them.
        std::string list;
        for (const std::string& v : IncludeRules::Violations(root, rule)) list += "\n  " + v;
        EXPECT_TRUE(list.empty()) << rule.name << ":" << list;
    }
}

}  // namespace
}  // namespace loomline::tools

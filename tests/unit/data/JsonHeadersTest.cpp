// JSON stays inside the files that parse or write it: no header but platform/data/Json.h and those of
// platform/data/internal/ includes the JSON library or platform/data/Json.h, so registering fields or
// using an asset never compiles it. (A game file that includes either does not compile: the game's
// fence, game/CMakeLists.txt.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace loom {
namespace {

namespace fs = std::filesystem;

// "folder/file: the include line" for each header under `folder` that includes JSON.
std::vector<std::string> JsonIncludes(const std::string& folder, const std::set<std::string>& allowed) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"](nlohmann/[^">]*|platform/data/Json\.h)[">])");
    const fs::path source(LOOM_SOURCE_DIR);
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || ext != ".h") continue;
        const std::string rel = fs::relative(entry.path(), source).generic_string();
        if (allowed.count(rel) || rel.starts_with("platform/data/internal/")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, kInclude)) found.push_back(rel + ": " + line);
    }
    return found;
}

TEST(JsonHeadersTest, NoHeaderOutsideTheDataInternalsIncludesJson) {
    EXPECT_EQ(JsonIncludes("platform", {"platform/data/Json.h"}), std::vector<std::string>{});
    EXPECT_EQ(JsonIncludes("app", {}), std::vector<std::string>{});
}

}  // namespace
}  // namespace loom

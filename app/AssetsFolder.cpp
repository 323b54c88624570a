// Choosing and checking the assets folder.
#include "app/AssetsFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"

namespace loomline::app {

namespace fs = std::filesystem;

namespace {

// A program in the build folder it was made in falls back on that build's sources; a copy elsewhere
// (an install) does not, so it never reads a source tree it was not made with.
void FallBackOnTheBuildsSources() {
#if defined(LOOM_SOURCE_DIR) && defined(LOOM_BINARY_DIR)
    std::error_code ec;
    // Without /proc/self/exe the error code keeps read_symlink from throwing and the program's
    // path comes back empty.
    const fs::path exe = fs::weakly_canonical(fs::read_symlink("/proc/self/exe", ec), ec);
    const fs::path build = fs::weakly_canonical(LOOM_BINARY_DIR, ec);
    // The paths are compared component by component, not as text. With a build folder /w/build,
    // the program /w/build/bin/app matches to the end and gets the fallback, while /w/build2/app
    // differs at the last component and does not.
    const auto [end, _] = std::mismatch(build.begin(), build.end(), exe.begin(), exe.end());
    if (end == build.end()) loom::Application::setAssetsFallback((fs::path(LOOM_SOURCE_DIR) / "assets").string());
#endif
}

std::string WhereItLooked() {
    const auto candidates = loom::AssetDatabase::RootCandidates();
    std::error_code ec;
    std::string line = fmt::format("looked for {} in the working folder ({})", candidates.front().string(),
                                   fs::current_path(ec).string());
    // candidates[1] is read only when there are more than two entries; with fewer, the line names
    // the working folder alone.
    if (candidates.size() > 2)
        line += fmt::format(", beside the program and above it (from {})", candidates[1].parent_path().string());
    if (!loom::Application::assetsFallback().empty())
        line += fmt::format(" and in its build's sources ({})", loom::Application::assetsFallback());
    return line;
}

}  // namespace

int UseAssetsFolder(const std::string& assetsDir) {
    if (!assetsDir.empty()) {
        if (!fs::is_directory(assetsDir)) {
            std::fprintf(stderr, "--assets: no such folder: %s\n", assetsDir.c_str());
            return 2;
        }
        // The constructor can throw DataError, so a folder that exists but holds bad data also
        // ends in status 2 with one line.
        try {
            loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(assetsDir));
        } catch (const loom::DataError& e) {  // its layer table
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        return 0;
    }
    // This runs before the default root is asked for, and WhereItLooked reads the same fallback,
    // so the message names the build's sources only when they were really a candidate.
    FallBackOnTheBuildsSources();
    const fs::path root = loom::AssetDatabase::DefaultRoot();
    std::error_code ec;
    if (fs::is_directory(root, ec)) return 0;
    // A variable set to nothing counts as unset. When it has a value, the message names that value
    // instead of the list of places searched.
    if (const char* env = std::getenv("LOOM_ASSETS"); env && *env)
        std::fprintf(stderr, "loomline: LOOM_ASSETS=%s: no such folder, expected the assets folder\n", env);
    else
        std::fprintf(stderr, "loomline: no assets folder: %s; name it with --assets DIR\n", WhereItLooked().c_str());
    return 2;
}

}  // namespace loomline::app

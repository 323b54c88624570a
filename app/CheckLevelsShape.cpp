// loomline --check-levels [FILE...]: the level validator over the shipped templates or the files given.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Shapes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "tools/LevelValidator.h"

namespace loomline::app {

int RunCheckLevels(const ShapeOptions& options) {
    if (!options.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options.assetsDir)) {
            std::fprintf(stderr, "--assets: no such folder: %s\n", options.assetsDir.c_str());
            return 2;
        }
        try {
            loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(options.assetsDir));
        } catch (const loom::DataError& e) {  // its layer table
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    return RunLevelValidator(options.checkLevels);
}

}  // namespace loomline::app

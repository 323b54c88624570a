// loomline --check-levels [FILE...]: the level validator over the shipped templates or the files given.
#include "app/AssetsFolder.h"
#include "app/Shapes.h"
#include "game/level/validator/LevelValidator.h"

namespace loomline::app {

int RunCheckLevels(const ShapeOptions& options) {
    if (const int status = UseAssetsFolder(options.assetsDir)) return status;
    return RunLevelValidator(options.checkLevels);
}

}  // namespace loomline::app

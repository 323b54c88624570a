// LevelHub: reaching the level event hub through the level lifecycle's single instance.
#include "game/level/LevelHub.h"

#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"

namespace loomline {

LevelController* LevelHub() {
    LevelManager* manager = LevelManager::Instance;
    return manager ? manager->controller.get() : nullptr;
}

}  // namespace loomline

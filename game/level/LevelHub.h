// LevelHub: the level event hub of the running game (LevelManager::Instance->controller), or null while
// the game scene has no LevelManager (a template being checked, a small test scene).
#pragma once

namespace loomline {

class LevelController;

LevelController* LevelHub();

}  // namespace loomline

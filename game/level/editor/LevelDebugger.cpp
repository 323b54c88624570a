// LevelDebugger: the keys, each on the frame it goes down.
#include "game/level/editor/LevelDebugger.h"

#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/editor/TinyLevelEditor.h"
#include "game/profile/PlayerStatsManager.h"
#include "platform/data/Reflect.h"
#include "platform/input/Input.h"

namespace loomline {

void LevelDebugger::Update() {
    LevelManager* manager = LevelManager::Instance;
    if (!manager) return;
    // While the editor lays out its track there is no level running to fail or complete.
    const bool running = !TinyLevelEditor::Instance || TinyLevelEditor::Instance->trying();
    if (running && loom::Input::GetKeyDown(loom::KeyCode::L))
        if (LevelController* controller = manager->controller.get()) controller->FailLevel();
    if (running && loom::Input::GetKeyDown(loom::KeyCode::W))
        if (LevelController* controller = manager->controller.get()) controller->CompleteLevel();
    if (loom::Input::GetKeyDown(loom::KeyCode::Y))
        if (const LevelData* datas = manager->datas.get()) {
            PlayerStatsManager::SetLastFinishedLevel(datas->nLevelNumber);
            PlayerStatsManager::SetMaxFinishedLevel(datas->nLevelNumber);
        }
}

LOOM_COMPONENT(LevelDebugger) {}

}  // namespace loomline

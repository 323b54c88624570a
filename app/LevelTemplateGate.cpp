// The spawner's templates, each checked once per scene that uses them.
#include "app/LevelTemplateGate.h"

#include <algorithm>

#include "game/level/LevelSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/data/AssetDatabase.h"
#include "game/level/validator/LevelValidator.h"

namespace loomline::app {

// ProgramSession calls this once after loading and again after each frame until a scene is
// refused, so the usual call must end cheaply at the pointer comparison.
std::vector<std::string> LevelTemplateGate::CheckNewScene() {
    const LevelSpawner* spawner = LevelSpawner::Instance;
    if (!spawner || spawner == checked_) return {};
    // Marked before the checks run, so problems are returned only once and the caller has to
    // remember the refusal.
    checked_ = spawner;
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    LevelValidator validator(assets);
    std::vector<std::string> lines;
    std::vector<const loom::GameObject*> seen;
    for (const auto& ref : spawner->preBuiltTemplates) {
        const loom::GameObject* root = ref.get();
        // Entries sharing one root are checked once, so its problems are not repeated.
        if (!root || std::find(seen.begin(), seen.end(), root) != seen.end()) continue;  // the scene's loader refuses null
        seen.push_back(root);
        const std::string path = assets.TemplatePathOf(*root);
        const std::string file = path.empty() ? root->name() : assets.DisplayName(path);
        // A template with two problems gives two lines with the same file prefix.
        for (const std::string& problem : validator.CheckTemplate(*root)) lines.push_back(file + ": " + problem);
    }
    return lines;
}

}  // namespace loomline::app

// LevelValidator: checks level templates against the rules the game relies on: an end marker on the
// root, only the game's contact tags, yarn balls that can be coloured and read back and that lie within
// the steering range, stairs on the stair layer, every drop caught by a landing or a fail zone, three
// heights for every overhead gate, and a run of 20 to 40 seconds at the speeds the character template sets.
//
// `loomline --check-levels [FILE...]` runs it on the given files (paths, or paths inside the assets
// folder) or on every shipped template (assets/levels/*.json) and the game scene's level data (its
// schedule of templates): one line per problem on stderr, prefixed by the file, and "ok" on stdout for a
// file without any. Exit status 0 when every file passes, 2 otherwise.
#pragma once

#include <string>
#include <vector>

#include "game/level/validator/TrackWalker.h"

namespace loom {
class AssetDatabase;
class GameObject;
}  // namespace loom

namespace loomline {

class LevelValidator {
public:
    // Seconds from the start to the finish steps, falling there without a glide; the walk to the podium
    // adds a few more.
    static constexpr float kShortestRun = 20.0f;
    static constexpr float kLongestRun = 40.0f;

    explicit LevelValidator(loom::AssetDatabase& assets, CharacterModel character = {});

    // What breaks the rules in one template file; empty when it passes. A file that cannot be loaded
    // gives its one data error.
    std::vector<std::string> Check(const std::string& file);
    // The rules applied to a template already built.
    std::vector<std::string> CheckTemplate(const loom::GameObject& root) const;
    // Seconds the last checked template takes from the start to the end marker, and on to the finish.
    float lastRunSeconds() const { return lastRunSeconds_; }

    // The character's numbers as its template sets them (prefabs/player/Character.json), so the rules
    // follow the character the game plays; the component's defaults where the template has none.
    static CharacterModel ShippedCharacter(loom::AssetDatabase& assets);

    // The shipped templates, "levels/<name>.json", sorted.
    static std::vector<std::string> ShippedTemplates(const loom::AssetDatabase& assets);

private:
    loom::GameObject* Load(const std::string& file);

    loom::AssetDatabase& assets_;
    CharacterModel character_;
    mutable float lastRunSeconds_ = 0;
};

// The command: checks `files` (all shipped templates when empty) and prints the report. 0 or 2.
int RunLevelValidator(const std::vector<std::string>& files);

}  // namespace loomline

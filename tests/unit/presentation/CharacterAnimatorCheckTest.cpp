// The character's animator must declare every parameter and state the game sets on it: a template
// whose animator lacks one is refused when it loads, in one line with the file and the component,
// rather than playing on with a name that changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/TemplateLoader.h"

namespace loomline {
namespace {

std::string Model(const std::string& animator) {
    return R"({"name": "Model", "components": [{"type": "Animator", "controller": {"asset": ")" + animator +
           R"("}}, {"type": "AnimController"}]})";
}

TEST(CharacterAnimatorCheck, AnAnimatorWithoutTheGamesNamesIsRefusedAtLoad) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    EXPECT_NO_THROW(loom::TemplateLoader::LoadText(assets, Model("animators/Character.json"), "model-ok.json",
                                                   assets.templates()));
    try {
        // The spectators' animator has a trigger and two states, none of the character's.
        loom::TemplateLoader::LoadText(assets, Model("animators/Spectator.json"), "model.json", assets.templates());
        ADD_FAILURE() << "the spectators' animator passed for the character's";
    } catch (const loom::DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "model.json: /components/1: the animator \"Spectator\" has no parameter \"IsWalking\", which the "
                  "character's animation sets");
    }
}

}  // namespace
}  // namespace loomline

// A finish step's stair index is checked when its file loads: a negative one names no colour of any
// palette and is refused with the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/TemplateLoader.h"

namespace loomline {
namespace {

std::string Step(int index) {
    return R"({"name": "Steps", "children": [{"name": "Step", "components": [{"type": "FinishStairsController", )"
           R"("multiplier": 2, "stairIndex": )" + std::to_string(index) + "}]}]}";
}

TEST(StairIndexCheck, ANegativeIndexIsRefusedAtLoad) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    EXPECT_NO_THROW(loom::TemplateLoader::LoadText(assets, Step(3), "steps-ok.json", assets.templates()));
    try {
        loom::TemplateLoader::LoadText(assets, Step(-1), "steps.json", assets.templates());
        ADD_FAILURE() << "a negative stair index loaded";
    } catch (const loom::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "steps.json: /children/0/components/0/stairIndex: expected a stair index of 0 or more, got -1");
    }
}

}  // namespace
}  // namespace loomline

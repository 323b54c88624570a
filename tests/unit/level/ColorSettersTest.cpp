// Colour setters and finish steps: the four-colour rule's exact colours, yarn colours from the cloth
// palette, step colours from the theme's stair palette (rearranged when the palette is reshuffled),
// and the rising platform's reset.
#include <set>

#include "LevelFixture.h"
#include "game/common/IListExtensions.h"
#include "game/level/AirBallOfRopesColorSetter.h"
#include "game/level/FinishStairsController.h"
#include "game/level/PropertyBlockColorSetter.h"
#include "game/level/RisingPlatformController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace loomline::testing {
namespace {

using loom::Color;
using loom::Color32;

// Checks the colours that components leave on renderers, mostly by reading back the property block
// each one wrote. The components are set off in different ways: a direct call, a frame of the
// engine, the hub's theme event or the game motor's prepare event. Palettes and indices live on
// the shared level manager, the theme and the components, so a test fills them in before it sets
// the component off. Colours are compared within 1e-5 per channel, since derived ones carry
// rounding.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// Reads a copy of the block, so later changes to the renderer don't show in it. The object needs a
// renderer, which Prop gives it; asking for the base Renderer finds the MeshRenderer.
loom::MaterialPropertyBlock BlockOf(const loom::GameObject* go) {
    loom::MaterialPropertyBlock block;
    go->GetComponent<loom::Renderer>()->GetPropertyBlock(block);
    return block;
}

class Colours : public LevelTest {
protected:
    // The base set-up has to run first: it makes the scene in which BuildFlow creates the motor
    // and the manager.
    void SetUp() override {
        LevelTest::SetUp();
        BuildFlow();
    }
    loom::GameObject* Prop(const char* name) {
        loom::GameObject* go = scene_->CreateGameObject(name);
        go->AddComponent<loom::MeshRenderer>();
        return go;
    }
};

TEST_F(Colours, FourColourRuleDerivesHighlightShadowAndRim) {
    // The expected values fit a rule in hue, saturation and value: the shadow keeps hue and
    // saturation but takes value 0.6, so grey 0.5 gets a lighter shadow of 0.6. The rim keeps hue
    // and value but takes saturation 0.25: red gives 1, 0.75, 0.75 and grey gives 0.5, 0.375,
    // 0.375.
    const struct { Color main, shadow, rim; } cases[] = {
        {Color(1, 0, 0, 1), Color(0.6f, 0, 0, 1), Color(1, 0.75f, 0.75f, 1)},
        // A grey has hue 0, so its rim turns reddish.
        {Color(0.5f, 0.5f, 0.5f, 1), Color(0.6f, 0.6f, 0.6f, 1), Color(0.5f, 0.375f, 0.375f, 1)},
        // Alpha stays with the main and highlight colours; shadow and rim come back opaque.
        {Color(1, 0, 0, 0.5f), Color(0.6f, 0, 0, 1), Color(1, 0.75f, 0.75f, 1)},
    };
    for (const auto& c : cases) {
        loom::GameObject* go = Prop("Prop");
        auto* setter = go->AddComponent<PropertyBlockColorSetter>();
        setter->setMainColor(c.main);
        const auto block = BlockOf(go);
        ExpectColor(block.GetColor("_Color"), c.main, "_Color");
        ExpectColor(block.GetColor("_HColor"), c.main, "_HColor");
        ExpectColor(block.GetColor("_SColor"), c.shadow, "_SColor");
        ExpectColor(block.GetColor("_RimColor"), c.rim, "_RimColor");
        ExpectColor(setter->mainColor(), c.main, "mainColor");
    }
}

TEST_F(Colours, EditorPreviewAppliesOnlyWhenChosen) {
    loom::GameObject* go = Prop("Prop");
    auto* setter = go->AddComponent<PropertyBlockColorSetter>();
    setter->debugColor = Color(0, 0, 1, 1);
    setter->OnValidate();
    // No block at all, rather than a block with some default colour, shows that the unchosen
    // preview left the renderer untouched.
    EXPECT_FALSE(go->GetComponent<loom::Renderer>()->HasPropertyBlock());
    setter->isEditorChoosingFirst = true;
    setter->OnValidate();
    ExpectColor(BlockOf(go).GetColor("_Color"), Color(0, 0, 1, 1), "preview");
}

TEST_F(Colours, YarnBallsTakeClothPaletteColoursThroughAFreshBlock) {
    // With a single entry, any random draw must give this colour, so the first half needs no seed.
    manager_->clothColors = {Color32(10, 200, 30, 255)};
    std::vector<loom::GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
        loom::GameObject* ball = Prop("Yarn");
        loom::MaterialPropertyBlock old;
        old.SetColor("_RimColor", Color(1, 1, 1, 1));
        ball->GetComponent<loom::Renderer>()->SetPropertyBlock(old);
        ball->AddComponent<AirBallOfRopesColorSetter>();
        balls.push_back(ball);
    }
    RunFrames(1);
    for (loom::GameObject* ball : balls) {
        const auto block = BlockOf(ball);
        ExpectColor(block.GetColor("_Color"), Color(Color32(10, 200, 30, 255)), "one-colour palette");
        EXPECT_FALSE(block.HasColor("_RimColor"));  // the fresh block dropped it
    }

    // Three pure primaries let one number identify the entry: the key below is 4 for red, 2 for
    // green and 1 for blue. The channel sum of 1 rules out blends and white, and three distinct
    // keys show that every entry gets drawn.
    manager_->clothColors = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255)};
    std::set<float> reds;
    for (int seed = 0; seed < 30; ++seed) {
        // Seeded before the component exists, so its draw depends on this seed alone.
        loom::Random::InitState(seed);
        loom::GameObject* ball = Prop("Yarn");
        ball->AddComponent<AirBallOfRopesColorSetter>();
        RunFrames(1);
        const Color c = BlockOf(ball).GetColor("_Color");
        EXPECT_FLOAT_EQ(c.r + c.g + c.b, 1.0f);
        reds.insert(c.r * 4 + c.g * 2 + c.b);
    }
    EXPECT_EQ(reds.size(), 3u);
}

// A ball the level editor coloured keeps its palette entry; an entry the palette has not (a palette made
// shorter since the level was saved) draws one as an unset ball does, and both record what they wear.
TEST_F(Colours, AYarnBallWithAClothColourIndexWearsThatEntry) {
    manager_->clothColors = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255)};
    struct Case {
        int index;
        bool kept;
    };
    // Index 3 is the first one past a palette of three, the edge between keeping and drawing.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{AirBallOfRopesColorSetter::kRandomColor, false}}) {
        // A random draw could hit the kept index by luck once, but hardly for ten seeds in a row.
        for (int seed = 0; seed < 10; ++seed) {
            loom::Random::InitState(seed);
            auto* setter = Prop("Yarn")->AddComponent<AirBallOfRopesColorSetter>();
            // Set after the component is added but before the frame, which is when the setter
            // reads it.
            setter->clothColorIndex = c.index;
            RunFrames(1);
            // These two stop the test before the index is used on the palette below, where a bad
            // one would read out of bounds.
            ASSERT_GE(setter->clothColorIndex, 0) << c.index;
            ASSERT_LT(setter->clothColorIndex, 3) << c.index;
            if (c.kept) {
                EXPECT_EQ(setter->clothColorIndex, c.index);
            }
            const Color worn = BlockOf(setter->gameObject()).GetColor("_Color");
            ExpectColor(worn, Color(manager_->clothColors[static_cast<std::size_t>(setter->clothColorIndex)]), "its entry");
        }
    }
}

// Four steps, one for each stair colour, and a platform piece with the same component. The manager
// holds the address of theme_, so a shuffle of its palette reaches the steps with the next event
// without being assigned again. The base TearDown destroys the scene before theme_ goes.
class FinishSteps : public Colours {
protected:
    void SetUp() override {
        Colours::SetUp();
        theme_.acolStairColors = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                                  Color32(255, 255, 0, 255)};
        manager_->levelTheme = &theme_;
        for (int i = 0; i < 4; ++i) {
            auto* step = Prop("Step")->AddComponent<FinishStairsController>();
            step->stairIndex = i;
            steps_.push_back(step);
        }
        platform_ = Prop("Platform")->AddComponent<FinishStairsController>();
        platform_->isPlatform = true;
    }
    LevelTheme theme_;
    std::vector<FinishStairsController*> steps_;
    FinishStairsController* platform_ = nullptr;
};

TEST_F(FinishSteps, StepsFollowTheReshuffledStairPaletteAndPlatformsKeepTheirColour) {
    std::vector<std::vector<Color>> arrangements;
    for (int level = 0; level < 4; ++level) {
        // The order matters: steps copy their colour when the event arrives, so a shuffle after it
        // would leave them in the old arrangement.
        IListExtensions::Shuffle(theme_.acolStairColors);  // what the lifecycle does before the event
        hub().LevelThemeSet();
        std::vector<Color> colours;
        for (FinishStairsController* step : steps_) {
            const Color c = BlockOf(step->gameObject()).GetColor("_Color");
            ExpectColor(c, Color(theme_.acolStairColors[static_cast<std::size_t>(step->stairIndex)]), "step");
            colours.push_back(c);
        }
        arrangements.push_back(colours);
        // The platform hears the same event but must get no block, so it keeps its material's own
        // colour.
        EXPECT_FALSE(platform_->GetComponent<loom::Renderer>()->HasPropertyBlock());
    }
    bool changed = false;
    // One shuffle of four colours can return the first order, 1 time in 24, so only one of the
    // three later rounds has to differ.
    for (std::size_t i = 1; i < arrangements.size(); ++i) changed |= arrangements[i] != arrangements[0];
    EXPECT_TRUE(changed) << "the same theme in a row must rearrange the steps";
}

TEST_F(FinishSteps, DisabledStepIgnoresTheThemeEvent) {
    steps_[0]->setEnabled(false);
    hub().LevelThemeSet();
    EXPECT_FALSE(steps_[0]->GetComponent<loom::Renderer>()->HasPropertyBlock());
    // The enabled neighbour is the control: it proves the event went out, so the missing block on
    // step 0 comes from being disabled.
    EXPECT_TRUE(steps_[1]->GetComponent<loom::Renderer>()->HasPropertyBlock());
}

TEST_F(Colours, RisingPlatformResetsBeforeEveryNewGame) {
    loom::Material shared("Unlit");
    // A colour unlike the reset value, so the check for transparent white can't pass by default.
    shared.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1));
    loom::GameObject* go = Prop("RisingPlatform");
    go->transform()->setPosition(loom::Vector3(3, 12, 40));
    auto* rising = go->AddComponent<RisingPlatformController>();
    rising->xMaterials = {&shared};
    // No frame has run yet, so the component must already be listening once it has been added.
    GameMotor::Instance->OnPrepareNewGame.Raise(false);
    EXPECT_EQ(shared.GetColor("_Color"), Color(1, 1, 1, 0));
    // Only the height is reset, from 12; x and z stay where the level put them.
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.07666659f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 40.0f);
    // The test never assigns meshRenderer: the component finds the one on its own object.
    EXPECT_EQ(rising->meshRenderer.get(), go->GetComponent<loom::MeshRenderer>());
}

}  // namespace
}  // namespace loomline::testing

// Screens are data: the UI's pieces load from JSON with their fields by name, and bad UI data is refused
// in one line naming the file and the field.
#include "UIFixture.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace loom::testing {
namespace {

using UIDataTest = UIFixture;

// Reading the label back through Find checks the tree as well as the fields: a child attached to
// the wrong parent would not be found under Bar.
TEST_F(UIDataTest, APanelLoadsWithItsFieldsAndReferences) {
    // The slider names its fill by path from the root, and that object stands later in the text,
    // inside the slider's own children. A path that finds nothing is refused, as the knob case of
    // the next test shows, so a load that returns has found Fill.
    const char* text = R"({"name": "S", "objects": [{"name": "UI", "components": [{"type": "Canvas", "referenceWidth": 600}],
      "children": [{"name": "Bar", "components": [
        {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [-40, 90]},
        {"type": "UIImage", "color": "#FF4F8BFF", "imageType": "Rounded", "cornerRadius": 20, "fillAmount": 0.5},
        {"type": "UISlider", "fillRect": {"ref": "UI/Bar/Fill", "component": "UIRect"}, "maxValue": 10}],
        "children": [{"name": "Fill", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "Işık", "alignment": "UpperRight"}]}]}]}]})";
    // This scene is separate from the fixture's, so Find sees only what the JSON made.
    Scene scene("S");
    SceneLoader::LoadText(AssetDatabase::Main(), text, "panel.json", scene);
    GameObject* bar = scene.Find("UI")->transform()->Find("Bar")->gameObject();
    EXPECT_EQ(scene.Find("UI")->GetComponent<Canvas>()->referenceWidth, 600);
    EXPECT_EQ(bar->GetComponent<UIImage>()->imageType, UIImageType::Rounded);
    EXPECT_FLOAT_EQ(bar->GetComponent<UIImage>()->fillAmount, 0.5f);
    const UIText* label = bar->transform()->Find("Fill")->gameObject()->GetComponent<UIText>();
    EXPECT_EQ(label->text, "Işık");
    EXPECT_EQ(label->alignment, UITextAnchor::UpperRight);
}

TEST_F(UIDataTest, BadUiDataIsOneLineNamingTheFileAndTheField) {
    // Each component breaks one field: a string for a number, an unknown enum name, an absent
    // asset, a reference to no object. The expected path counts from zero, so
    // /objects/0/components/0 is the first component of the first object.
    struct Case { const char* component; const char* expected; } cases[] = {
        {R"({"type": "UIText", "fontSize": "big"})", "panel.json: /objects/0/components/0/fontSize"},
        {R"({"type": "UIImage", "imageType": "Oval"})", "panel.json: /objects/0/components/0/imageType"},
        {R"({"type": "UIText", "font": {"asset": "fonts/None.ttf"}})", "panel.json: /objects/0/components/0/font"},
        {R"({"type": "UIToggle", "knob": {"ref": "Nowhere", "component": "UIRect"}})", "panel.json: /objects/0/components/0/knob"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"name": "S", "objects": [{"name": "A", "components": [)") + c.component + "]}]}";
        // A new scene for each case keeps whatever a refused load left behind out of the next one.
        Scene scene("S");
        try {
            SceneLoader::LoadText(AssetDatabase::Main(), text, "panel.json", scene);
            // Reached only when the load did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.component;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace loom::testing

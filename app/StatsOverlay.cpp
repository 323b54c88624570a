// StatsOverlay: a canvas with one text label, made in the active scene when needed.
#include "app/StatsOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace loomline::app {

// Writes the text into a label kept between calls; canvas and label are built again only when the
// active scene is not the one they were made in or label_ is empty, and with no active scene the
// text is dropped.
void StatsOverlay::Show(const char* text) {
    loom::Scene* scene = loom::Scene::Active();
    if (!scene) return;
    if (scene != scene_ || !label_) {
        scene_ = scene;
        loom::GameObject* root = scene->CreateGameObject("Stats");
        root->AddComponent<loom::Canvas>()->sortingOrder = 1000;  // over every screen of the game
        auto* rect = root->AddComponent<loom::UIRect>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        loom::GameObject* line = scene->CreateGameObject("Line", root->transform());
        auto* lineRect = line->AddComponent<loom::UIRect>();
        lineRect->anchorMin = {0, 1};
        lineRect->anchorMax = {1, 1};
        lineRect->pivot = {0, 1};
        lineRect->anchoredPosition = {8, -4};
        // The x anchors span the parent's width, so -16 is taken off it: a parent 540 wide gives a
        // line of 524, from 8 to 532, the same margin on both sides. The y anchors coincide, so 60
        // is the height itself.
        lineRect->sizeDelta = {-16, 60};
        loom::UIText* label = line->AddComponent<loom::UIText>();
        label->fontSize = 17;
        label->alignment = loom::UITextAnchor::UpperLeft;
        label->wrap = true;
        label->outlineWidth = 1.5f;
        label->color = loom::Color(1, 1, 0.6f, 1);
        label_ = label;
    }
    label_->SetText(text);
}

}  // namespace loomline::app

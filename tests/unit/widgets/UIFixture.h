// A scene with one canvas and helpers to add anchored pieces in code, laid out on a chosen screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIView.h"

namespace loom::testing {

// Resets the process-wide time, input and screen size, then makes a scene with one canvas the
// active one. A test hangs anchored objects on that canvas with Piece, runs Layout for a screen
// size, and then reads rectangles or the canvas's draw list. Changes made after a Layout call need
// another one before they show there.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Screen::SetSize(540, 960);
        scene_ = std::make_unique<Scene>("UI test");
        Scene::SetActive(scene_.get());
        canvas_ = scene_->CreateGameObject("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        scene_.reset();
        // Cleared after the scene is destroyed, so the next test finds no dangling active scene.
        Scene::SetActive(nullptr);
        Input::Reset();
    }

    UIRect* Piece(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size,
                  Transform* parent = nullptr) {
        GameObject* go = scene_->CreateGameObject(name, parent ? parent : canvas_->transform());
        UIRect* r = go->AddComponent<UIRect>();
        // The pivot keeps its default; a test that places by a corner sets it on the returned
        // piece.
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return r;
    }

    void Layout(int width, int height) {
        Screen::SetSize(width, height);
        ui_.LayoutNow();
    }

    std::unique_ptr<Scene> scene_;
    // Owned by the scene, so not valid after TearDown.
    Canvas* canvas_ = nullptr;
    UISystem ui_;
};

}  // namespace loom::testing

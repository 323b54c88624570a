// UIView: one screen of the interface (a panel) that is shown and hidden as a whole — at once, or with a
// short fade and scale played on unscaled time, so a paused game still animates its menus. Its state
// goes hidden → showing → visible → hiding → hidden; every frame of an animation reports the visibility
// progress (0 hidden … 1 shown) through OnVisibilityChanged, and the last report of a show is made in the
// visible state, that of a hide in the hidden state (an instant change makes that one report at once). A hidden view stays active (its screen controller
// keeps listening to the game) but is neither drawn nor touched.
//
// The views that are showing or visible are listed by VisibleViews(), in the order they were shown.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace loom {

class UIRect;

enum class UIViewState { Hidden, Showing, Visible, Hiding };

class UIView : public Component {
public:
    bool showAnimation = true;
    bool hideAnimation = true;
    float animationDuration = 0.25f;  // seconds of unscaled time
    bool startVisible = false;

    Event<float> OnVisibilityChanged;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show(bool instant);
    void Hide(bool instant);
    // One step of a running animation (the UI system calls it once per frame).
    void Step(float unscaledDeltaTime);

    UIViewState state() const { return state_; }
    float visibility() const { return progress_; }
    bool isVisibleState() const { return state_ == UIViewState::Visible; }
    // How the layout draws it: opacity and the scale about its centre.
    float alpha() const;
    float scale() const;

    static const std::vector<UIView*>& VisibleViews();
    // Every live view (the UI system steps them).
    static const std::vector<UIView*>& All();

private:
    void SetState(UIViewState s);
    UIRect* rect_ = nullptr;
    UIViewState state_ = UIViewState::Hidden;
    float progress_ = 0;
};

}  // namespace loom

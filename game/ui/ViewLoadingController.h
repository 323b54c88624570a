// ViewLoadingController: the loading screen, shown while a level is being built; it logs when it has
// fully shown and when it has gone.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIView.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class ViewLoadingController : public loom::Component {
public:
    loom::Ref<loom::UIView> view;

    void OnEnable() override;
    void OnDisable() override;

    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide();

private:
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

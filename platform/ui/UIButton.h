// UIButton: a control that raises onClick when a finger that pressed it lifts inside it. Screens bind
// their handlers to onClick when they are enabled (in code, not in the screen's data).
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/UISelectable.h"

namespace loom {

class UIButton : public UISelectable {
public:
    Event<> onClick;

    // What a finger does, for code that presses the button itself.
    void Click() { OnClick(); }

protected:
    void OnClick() override { onClick.Raise(); }
};

}  // namespace loom

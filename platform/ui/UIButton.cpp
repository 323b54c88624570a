// UIButton's data fields are its control's.
#include "platform/ui/UIButton.h"

#include "platform/data/Reflect.h"

LOOM_COMPONENT(loom::UIButton) { r.Base<loom::UISelectable>(); }

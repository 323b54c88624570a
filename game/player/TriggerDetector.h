// TriggerDetector: sits on the character's contact child, whose collider is a trigger volume, and hands
// every trigger entry and exit of that collider to the character (PlayerController). No fields.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class TriggerDetector : public loom::Component {
public:
    void OnTriggerEnter(loom::Collider* other) override;
    void OnTriggerExit(loom::Collider* other) override;
};

}  // namespace loomline

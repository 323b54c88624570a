// RisingPlatformController: the reset before every new game.
#include "game/level/RisingPlatformController.h"

#include "game/flow/GameMotor.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace loomline {

// Listens for the motor's new-game event only while enabled, and each firing puts the colours and
// the height back. If no motor exists at enabling, no reset is heard until the next enabling.
void RisingPlatformController::OnEnable() {
    motor_ = GameMotor::Instance;
    if (motor_) subscriptions_ += motor_->OnPrepareNewGame.Add(this, &RisingPlatformController::OnPrepareNewGame);
}

void RisingPlatformController::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
}

void RisingPlatformController::OnPrepareNewGame(bool) {
    meshRenderer = GetComponent<loom::MeshRenderer>();
    for (loom::Material* m : xMaterials)
        if (m) m->SetColor(colorName, loom::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Only the world y is replaced, so x and z stay wherever the platform stands at that moment.
    loom::Vector3 p = transform()->position();
    p.y = kRestHeight;
    transform()->setPosition(p);
}

LOOM_COMPONENT(RisingPlatformController) {
    r.Field("xMaterials", &RisingPlatformController::xMaterials);
}

}  // namespace loomline

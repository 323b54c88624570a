// DoorsController: a gate of two colour doors side by side across the track. When the level has been
// built each gate draws which side is correct and paints the doors, glows and signs; the character
// passes through one side, and the gate announces the result on the level hub and plays its effects:
// the correct door sends its skewer pack onto the dress, the wrong door four scissors onto the
// character; both signs pop and shrink away. A gate is passed at most once.
//
// The trigger volume is the gate's own collider: the first collider to enter decides, so only the
// character's contact collider may reach it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class ParticleSystem;
class Renderer;
}  // namespace loom

namespace loomline {

class LevelController;

class DoorsController : public loom::Component {
public:
    // Local x of the door signs over the two sides.
    static constexpr float kSignOffset = 2.7f;

    bool isLeftDoorCorrect = false;  // the left door (lower x) is correct
    std::vector<loom::Ref<loom::Renderer>> leftDoorRenderers;
    std::vector<loom::Ref<loom::Renderer>> rightDoorRenderers;
    loom::Ref<loom::ParticleSystem> leftGlowPS;   // child 0 shows when its door is correct, child 1 when wrong
    loom::Ref<loom::ParticleSystem> RightGlowPS;
    loom::Ref<loom::Transform> correctDoorObject;  // the signs
    loom::Ref<loom::Transform> wrongDoorObject;
    loom::Ref<loom::GameObject> scissorEffectTemplate;
    loom::Ref<loom::GameObject> skewerEffectTemplate;
    std::vector<loom::Ref<loom::GameObject>> scissorsObjList;
    loom::Ref<loom::GameObject> skewersObj;
    bool isTriggered = false;
    loom::Ref<loom::Transform> midTransform;  // its world x divides left from right; 0 without it

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(loom::Collider* other) override;

    void SetDoors();

private:
    void PaintSide(const std::vector<loom::Ref<loom::Renderer>>& renderers, loom::ParticleSystem* glow,
                   loom::Color colour, bool correct);
    void CloneEffects();
    void DoorAnimation(loom::Transform* attachPoint, bool correct);
    void PopSign(loom::Transform* sign);
    loom::Coroutine WaitThenDisableObjects(bool active);

    loom::Ref<LevelController> hub_;
    loom::MaterialPropertyBlock block_;  // one block, reused for both sides
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

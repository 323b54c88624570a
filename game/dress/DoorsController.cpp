// DoorsController: setting up a colour-doors gate and judging the side the character passes.
#include "game/dress/DoorsController.h"

#include "game/common/ExtensionMethods.h"
#include "game/common/HapticsHelper.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/Reflect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace loomline {

using loom::Random;
using loom::Vector3;

namespace {

// Sets up a two-door gate when a level has spawned and judges the first live collider to enter it.
// SetDoors picks the correct side, paints both doors, places the signs and clones the effects in a
// hidden state; OnTriggerEnter relies on all of that. It compares the collider's x with the
// divide, reports the result to the hub and starts the sign and scissors animations.
// isLeftDoorCorrect links the paint to the verdict, and isTriggered limits the gate to one
// verdict.
constexpr int kScissorsCount = 4;
constexpr float kPopScale = 1.2f;
constexpr float kPopSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.8f;
constexpr float kScissorsSeconds = 1.0f;

}  // namespace

void DoorsController::OnEnable() {
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get()) subscriptions_ += hub->OnLevelSpawned.Add(this, &DoorsController::SetDoors);
}

void DoorsController::OnDisable() {
    subscriptions_.Clear();
}

void DoorsController::SetDoors() {
    // A gate of the level being cleared still hears the next level's spawn; it has nothing to set up.
    if (gameObject()->IsBeingDestroyed()) return;
    // Draws from the global generator, so adding or moving draws before this one changes which
    // side is correct for a given seed. A draw of 0.7 makes the left door correct; exactly 0.5
    // makes it the right.
    isLeftDoorCorrect = Random::value() > 0.5f;
    const LevelManager* manager = LevelManager::Instance;
    // Without a manager the gate still works, in plain green and red.
    const loom::Color correct = manager ? manager->correctDoorColor : loom::Color::green();
    const loom::Color wrong = manager ? manager->wrongDoorColor : loom::Color::red();
    // The two calls get opposite flags, so exactly one side is painted as correct.
    PaintSide(leftDoorRenderers, leftGlowPS.get(), isLeftDoorCorrect ? correct : wrong, isLeftDoorCorrect);
    PaintSide(rightDoorRenderers, RightGlowPS.get(), isLeftDoorCorrect ? wrong : correct, !isLeftDoorCorrect);
    if (loom::Transform* sign = wrongDoorObject.get()) {
        Vector3 p = sign->localPosition();
        // Left is the side of lower x, as in OnTriggerEnter, so with the left door correct the
        // wrong sign goes to +kSignOffset and the correct sign to -kSignOffset.
        p.x = isLeftDoorCorrect ? kSignOffset : -kSignOffset;
        sign->setLocalPosition(p);
    }
    if (loom::Transform* sign = correctDoorObject.get()) {
        Vector3 p = sign->localPosition();
        p.x = isLeftDoorCorrect ? -kSignOffset : kSignOffset;
        sign->setLocalPosition(p);
    }
    CloneEffects();
}

// The four-colour rule: main and highlight in the door colour, a darker shadow, a paler rim.
void DoorsController::PaintSide(const std::vector<loom::Ref<loom::Renderer>>& renderers, loom::ParticleSystem* glow,
                                loom::Color colour, bool correct) {
    // Both sides share this block, so it is emptied before each is painted.
    block_.Clear();
    // BotSurvey::LookAtGates reads this property from the first left renderer and compares it with
    // the manager's correct colour, so it has to carry the door colour unchanged.
    block_.SetColor("_Color", colour);
    block_.SetColor("_HColor", colour);
    // For pure green (0, 1, 0) the shadow becomes (0, 0.6, 0) and the rim below (0.75, 1, 0.75).
    block_.SetColor("_SColor", ExtensionMethods::ChangeBrightnessTo(colour, 0.6f));
    block_.SetColor("_RimColor", ExtensionMethods::ChangeSaturationTo(colour, 0.25f));
    for (const auto& r : renderers)
        if (loom::Renderer* renderer = r.get()) renderer->SetPropertyBlock(block_);
    if (!glow) return;
    glow->main.startColor = colour;
    loom::Transform* t = glow->transform();
    // The glow's first child belongs to the correct side and its second to the wrong one; the
    // count check lets a glow with fewer children pass.
    const int child = correct ? 0 : 1;
    if (t->childCount() > child) t->GetChild(child)->gameObject()->SetActive(true);
}

// The effects live in the destructibles holder, so they go with the level.
void DoorsController::CloneEffects() {
    loom::Transform* holder = LevelManager::Instance ? LevelManager::Instance->trLevelDestructiblesHolder.get() : nullptr;
    if (const loom::GameObject* scissors = scissorEffectTemplate.get()) {
        for (int i = 0; i < kScissorsCount; ++i) {
            loom::GameObject* clone = scene()->Instantiate(*scissors, holder);
            // Stays hidden until DoorAnimation shows it after a wrong pass.
            clone->SetActive(false);
            scissorsObjList.push_back(clone);
        }
    }
    if (const loom::GameObject* skewers = skewerEffectTemplate.get()) {
        loom::GameObject* clone = scene()->Instantiate(*skewers, holder);
        clone->SetActive(false);
        skewersObj = clone;
    }
}

// x exactly on the divide counts as the wrong side. The next level is built while the last one still
// stands (until the end of that frame): a gate of either one meeting the other's character judges nothing.
void DoorsController::OnTriggerEnter(loom::Collider* other) {
    if (isTriggered || !other) return;
    if (gameObject()->IsBeingDestroyed() || other->gameObject()->IsBeingDestroyed()) return;
    // Set only after the checks above, so a meeting that is ignored does not use up the gate's
    // single verdict.
    isTriggered = true;
    HapticsHelper::MidLightPulse();
    const float x = other->transform()->position().x;
    const float m = midTransform ? midTransform->position().x : 0.0f;
    // With the divide at 0 and the left door correct, x = -1.2 passes and x = 1.2 fails; with the
    // right door correct the results swap.
    const bool correct = (x < m && isLeftDoorCorrect) || (x > m && !isLeftDoorCorrect);
    LevelController* hub = hub_.get();
    if (correct) {
        loom::Log::Info("CorrectDoor");
        if (hub) hub->PlayerPassedDoor(true);
        // The pack is handed over still inactive; whoever receives its transform has to switch it
        // on, as ClothesLocator::MoveWithRope does.
        if (hub && skewersObj) hub->PlayerPassedDoorSkewerPack(skewersObj->transform());
    } else {
        loom::Log::Info("Wrong Door");
        if (hub) hub->PlayerPassedDoor(false);
    }
    DoorAnimation(other->transform(), correct);
}

// Both signs pop whatever the verdict; the scissors appear only after a wrong one.
void DoorsController::DoorAnimation(loom::Transform* attachPoint, bool correct) {
    if (!correct) {
        for (const auto& s : scissorsObjList) {
            loom::GameObject* scissors = s.get();
            if (!scissors) continue;
            // Parenting comes first so that the position set below is an offset from the
            // character; in the other order it would be measured from the old parent.
            scissors->transform()->SetParent(attachPoint);
            const float x = Random::Range(-0.5f, 0.5f);
            const float y = Random::Range(1.9f, 2.1f);
            const float z = Random::Range(-0.4f, 0.4f);
            scissors->transform()->setLocalPosition({x, y, z});
            scissors->SetActive(true);
        }
        // The argument is the state to set after the wait, so false hides the scissors again.
        StartCoroutine(WaitThenDisableObjects(false));
    }
    PopSign(correctDoorObject.get());
    PopSign(wrongDoorObject.get());
}

// A quick swell to 1.2 times its size, then a slower shrink to nothing.
void DoorsController::PopSign(loom::Transform* sign) {
    if (!sign) return;
    // The target size comes from the x scale alone: a sign at 0.5 swells to 0.6 in 0.2 s, then
    // shrinks to 0 over 0.8 s. The shrink starts from the completion callback, so the two tweens
    // do not compete for the scale.
    loom::Tweens::ScaleUniform(sign, kPopScale * sign->localScale().x, kPopSeconds)
        .SetEase(loom::Ease::InCubic)
        .OnComplete([sign] { loom::Tweens::ScaleUniform(sign, 0.0f, kShrinkSeconds).SetEase(loom::Ease::InCubic); });
}

// By now the scissors hang on the character and may have been destroyed with it, so each reference
// is resolved after the wait and empty ones are skipped.
loom::Coroutine DoorsController::WaitThenDisableObjects(bool active) {
    co_await loom::WaitForSeconds{kScissorsSeconds};
    for (const auto& s : scissorsObjList)
        if (loom::GameObject* scissors = s.get()) scissors->SetActive(active);
}

// Any of these may be left unset in the scene: the code above tests each reference before use and
// leaves out that part of the gate, or takes 0 as the divide when midTransform is missing.
LOOM_COMPONENT(DoorsController) {
    r.Field("leftDoorRenderers", &DoorsController::leftDoorRenderers);
    r.Field("rightDoorRenderers", &DoorsController::rightDoorRenderers);
    r.Field("leftGlowPS", &DoorsController::leftGlowPS);
    r.Field("RightGlowPS", &DoorsController::RightGlowPS);
    r.Field("correctDoorObject", &DoorsController::correctDoorObject);
    r.Field("wrongDoorObject", &DoorsController::wrongDoorObject);
    r.Field("scissorEffectTemplate", &DoorsController::scissorEffectTemplate);
    r.Field("skewerEffectTemplate", &DoorsController::skewerEffectTemplate);
    r.Field("midTransform", &DoorsController::midTransform);
}

}  // namespace loomline

// AnimController: the character's animation parameters, the dress's recolouring with its rim-light
// effect, the palette flash after a correct door and the hair by level.
#include "game/presentation/AnimController.h"

#include <algorithm>
#include <cmath>

#include "game/common/ExtensionMethods.h"
#include "game/dress/DressManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputController.h"
#include "game/player/PlayerController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"
#include "platform/math/Color32.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace loomline {

using loom::Color;

namespace {

// Colours count as the same when their RGBA vectors are closer than this (squared distance).
constexpr float kSameColour = 1e-10f;
constexpr int kPairedHairLevels = 14;  // levels 1–14 share each texture two by two

// The limit applies to the squared distance, so no square root is needed: 1e-10 means the colours
// are about 0.00001 apart. One step of an 8-bit channel is 1/255, or about 0.000015 squared, so
// two different 8-bit colours never count as the same.
bool SameColour(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kSameColour;
}

const LevelManager* Levels() { return LevelManager::Instance; }

}  // namespace

// ---- life ------------------------------------------------------------------------------------------

void AnimController::Awake() {
    Instance = this;
    CharacterAnimation::Install(this);
}

void AnimController::OnDestroy() {
    // A new level's model can take over Instance while the old one still waits for its
    // destruction. Clearing it without this test would wipe the new model's entry.
    if (Instance == this) Instance = nullptr;
    CharacterAnimation::Uninstall(this);
}

void AnimController::Start() {
    animator = gameObject()->GetComponent<loom::Animator>();
    // The character is looked up through the parents, not through the single instance, so an old
    // model never shows the state of the new level's character.
    player_ = gameObject()->GetComponentInParent<PlayerController>();
}

// Before the frame's animation step: the glide and the walk's pace follow what she does this frame.
void AnimController::Update() {
    loom::Animator* a = Anim();
    const PlayerController* player = player_.get();
    // Both references are filled in Start; until then, or on a model without a character above it,
    // nothing is driven.
    if (!a || !player) return;
    a->SetBool("Gliding", player->IsGliding());
    // The speed is a playback factor: at 3.24 units per second the clip runs at 3.24 / 1.62 = 2
    // times its own pace, and at 0 the walk pose stands still.
    a->SetStateSpeed("Walk", player->forwardSpeed / kWalkClipGroundSpeed);
}

void AnimController::OnEnable() {
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get()) {
        subscriptions_ += hub->OnObstacleHit.Add(this, &AnimController::OnObstacleHit);
        subscriptions_ += hub->OnPlayerAtPodiumWhenLevelFinished.Add(this, &AnimController::OnPlayerAtPodiumWhenLevelFinished);
        subscriptions_ += hub->OnLevelCompleted.Add(this, &AnimController::OnLevelCompleted);
        subscriptions_ += hub->OnLevelFailed.Add(this, &AnimController::OnLevelFailed);
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &AnimController::OnBallOfRopeCollected);
        subscriptions_ += hub->OnLevelSpawned.Add(this, &AnimController::OnLevelSpawned);
        subscriptions_ += hub->OnPlayerPassedDoors.Add(this, &AnimController::OnPlayerPassedDoors);
        subscriptions_ += hub->OnPlayerFallingStarted.Add(this, &AnimController::OnPlayerFallingStarted);
        subscriptions_ += hub->OnPlayerOnGround.Add(this, &AnimController::OnPlayerOnGround);
        subscriptions_ += hub->OnPlayerAtLowerFinish.Add(this, &AnimController::OnPlayerAtLowerFinish);
        subscriptions_ += hub->OnHaveDress.Add(this, &AnimController::OnHaveDress);
    }
    // The start of the game comes from a static event, so it is heard even when there is no hub.
    subscriptions_ += InputController::OnGameStarted->Add(this, &AnimController::OnGameStarted);
}

void AnimController::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

// The materials are shared assets: leave them at rest for whoever draws with them next.
void AnimController::OnApplicationQuit() {
    for (loom::Material* m : characterMaterials) {
        if (!m) continue;
        m->SetFloat(rimMinName, 0.5f);
        m->SetFloat(rimMaxName, 1.0f);
    }
    // Must follow the loop, which has just written 0.5 to slot 0 as well. That slot is where
    // RimLightEffect reads its starting value, so it has to end at the resting 0.75.
    if (!characterMaterials.empty() && characterMaterials[0]) characterMaterials[0]->SetFloat(rimMinName, kRestingRim);
}

loom::Animator* AnimController::Anim() const { return animator.get(); }

// ---- animation parameters --------------------------------------------------------------------------

void AnimController::StartWalking() {
    loom::Animator* a = Anim();
    if (!a) return;
    a->SetBool("IsWalking", true);
    // Falling and walking each clear the other's trigger before setting their own, so a short fall
    // cannot leave "Fall" pending and pull her out of the walk after landing.
    a->ResetTrigger("Fall");
    a->SetTrigger("StartWalk");
}

// The state machine is read on the first frame; a reaction that arrives before it skips the animation.
void AnimController::OnObstacleHit() {
    if (loom::Animator* a = Anim()) a->SetTrigger("Stumble");
}

void AnimController::OnPlayerAtPodiumWhenLevelFinished() {
    if (loom::Animator* a = Anim()) a->SetTrigger("FinishAnimation");
    if (!characterMaterials.empty() && characterMaterials[0]) {
        characterMaterials[0]->SetFloat(rimMinName, kRestingRim);
        characterMaterials[0]->SetFloat(rimMaxName, 1.0f);
    }
}

// From here on the falling and landing handlers do nothing, so a late contact cannot break into
// the closing animations.
void AnimController::OnLevelCompleted() { isGameEnded = true; }

void AnimController::OnLevelFailed() {
    isGameEnded = true;
    if (loom::Animator* a = Anim()) a->SetTrigger("Fail");
}

void AnimController::OnGameStarted() { isGameStarted = true; }

void AnimController::OnPlayerFallingStarted() {
    // Only a running game reacts to falls. The character may drop onto the track before the first
    // touch or move about after the end, and neither may change the walk.
    if (!isGameStarted || isGameEnded) return;
    loom::Animator* a = Anim();
    if (!a) return;
    a->SetBool("IsWalking", false);
    a->ResetTrigger("StartWalk");
    a->SetTrigger("Fall");
}

void AnimController::OnPlayerOnGround() {
    if (!isGameStarted || isGameEnded) return;
    // The started and ended tests sit in this handler, not in StartWalking, so a direct call
    // through CharacterAnimation makes her walk at any time.
    StartWalking();
}

// Unlike falling and landing, this is not held back by isGameEnded, so it works whether the
// completion is announced before or after it. Both movement triggers are cleared so that
// "StopWalk" is the only one of the three left set.
void AnimController::OnPlayerAtLowerFinish() {
    loom::Animator* a = Anim();
    if (!a) return;
    a->SetBool("IsWalking", false);
    a->ResetTrigger("StartWalk");
    a->ResetTrigger("Fall");
    a->SetTrigger("StopWalk");
}

void AnimController::OnHaveDress(bool haveDress) {
    // The flag starts false, so a first report of "no dress" changes nothing; only a real change
    // reaches the animator.
    if (haveDress == isHaveDress) return;
    isHaveDress = haveDress;
    if (loom::Animator* a = Anim()) a->SetBool("HaveDress", haveDress);
}

void AnimController::OnPlayerPassedDoors(bool isCorrect) {
    const DressManager* dress = DressManager::Instance;
    // The limit is strict: with exactly 0.5 of the dress left she shows no reaction. The palette
    // flash below does not depend on the dress amount.
    if (dress && dress->DressAmount > kMinDressForReaction)
        if (loom::Animator* a = Anim()) a->SetTrigger(isCorrect ? "Cheer" : "Disappoint");
    // The handle is kept so that the next yarn ball can cut the flash short (RopeCollectedEffect).
    if (isCorrect) doorRoutine = StartCoroutine(RightDoorAnimation());
}

// ---- hair ------------------------------------------------------------------------------------------

int AnimController::HairIndexFor(int levelNumber, int count) {
    // With no textures there is no valid index; -1 tells the caller to leave the hair as it is.
    if (count <= 0) return -1;
    const int n = std::max(levelNumber, 1);  // a level number below 1 is read as the first level
    // Integer division makes the pairs: levels 1 and 2 give 0, level 5 gives 4 / 2 = 2, level 14
    // gives 13 / 2 = 6. Level 15 is the first random one, since 14 is not below 14.
    const int index = n - 1 < kPairedHairLevels ? (n - 1) / 2 : loom::Random::Range(0, count);
    return std::min(index, count - 1);  // fewer textures than the pairs need: the last one
}

void AnimController::OnLevelSpawned() {
    const LevelManager* levels = Levels();
    const LevelData* data = levels ? levels->datas.get() : nullptr;
    // The hair needs a fifth slot from the scene data. BindDressMaterials grows the list to four
    // at most, so it never creates this one.
    if (!data || characterMaterials.size() <= kHairSlot || !characterMaterials[kHairSlot]) return;
    const int index = HairIndexFor(data->nLevelNumber, static_cast<int>(hairTextures.size()));
    if (index >= 0) characterMaterials[kHairSlot]->setMainTexture(hairTextures[static_cast<std::size_t>(index)]);
}

// ---- recolouring -----------------------------------------------------------------------------------

void AnimController::OnBallOfRopeCollected(Color newColor) { RopeCollectedEffect(newColor); }

void AnimController::RopeCollectedEffect(Color newColor) {
    // The dress is bound on the first yarn ball whose slot 1 is still empty; later balls find it
    // filled and go straight to the effect.
    if (characterMaterials.size() > 1 && !characterMaterials[1]) BindDressMaterials(newColor);
    // The door flash has to stop first: its next step would call RestartRim itself and replace the
    // colour just collected.
    if (doorRoutine) StopCoroutine(doorRoutine);
    RestartRim(newColor, kYarnRimStep);
}

// The dress renderer is the model's third child; its three material instances become slots 1 to 3.
void AnimController::BindDressMaterials(Color newColor) {
    loom::Transform* child = transform()->childCount() > kDressRendererChild ? transform()->GetChild(kDressRendererChild) : nullptr;
    loom::Renderer* dress = child ? child->gameObject()->GetComponent<loom::Renderer>() : nullptr;
    if (!dress) return;
    const std::vector<loom::Material*>& instances = dress->materials();
    // Growing only when needed keeps slot 0 and any hair slot untouched. A dress with fewer than
    // three materials leaves the remaining slots as they were.
    if (characterMaterials.size() < 4) characterMaterials.resize(4, nullptr);
    for (std::size_t i = 0; i < 3 && i < instances.size(); ++i) characterMaterials[i + 1] = instances[i];
    // The dress takes its colour at once here, before the rim has closed. This also holds for a
    // colour outside the palette, for which RimLightEffect gives up without recolouring.
    if (characterMaterials[1]) characterMaterials[1]->setColor(newColor);
    if (characterMaterials[2]) characterMaterials[2]->setColor(ExtensionMethods::ChangeSaturationToHalf(newColor));
    if (characterMaterials[3]) characterMaterials[3]->setColor(newColor);
}

void AnimController::RestartRim(Color c, float deltaRim) {
    // Only one rim effect may run, because two would write "_RimMin" against each other. Stopping
    // one midway leaves the rim where it was, and the next effect carries on from that value.
    if (rimRoutine) {
        StopCoroutine(rimRoutine);
        if (loom::ParticleSystem* s = sparkleParticle.get()) s->Stop();
    }
    rimRoutine = StartCoroutine(RimLightEffect(c, deltaRim));
    if (loom::ParticleSystem* s = sparkleParticle.get()) s->Play();
}

// Every material gets the same value, the body included, so slot 0 always tells a following effect
// how far the rim is open.
void AnimController::WriteRim(float rim) {
    for (loom::Material* m : characterMaterials)
        if (m) m->SetFloat(rimMinName, rim);
    if (ropeMat) ropeMat->SetFloat(rimMinName, rim);
    if (particleMat) particleMat->SetFloat(rimMinName, rim);
}

void AnimController::Recolour(Color newColor, Color rimColor) {
    for (std::size_t i = 0; i < characterMaterials.size(); ++i) {
        loom::Material* m = characterMaterials[i];
        if (!m) continue;
        m->SetFloat(rimMinName, 0);
        // Closing the rim concerns all slots, but only the dress slots 1 to 3 take the colour;
        // body and hair keep theirs.
        if (i < 1 || i > 3) continue;
        m->setColor(i == 2 ? ExtensionMethods::ChangeSaturationToHalf(newColor) : newColor);
        m->SetColor(highlightColorName, rimColor);
        m->SetColor(shadowColorName, ExtensionMethods::ChangeBrightnessTo(rimColor, 0.6f));
        m->SetColor(rimColorName, ExtensionMethods::ChangeSaturationTo(rimColor, 0.25f));
    }
    if (ropeMat) {
        ropeMat->SetFloat(rimMinName, 0);
        ropeMat->setColor(newColor);
    }
    if (particleMat) {
        particleMat->SetFloat(rimMinName, 0);
        particleMat->SetColor(ropeParticleColorName, newColor);
    }
}

loom::Coroutine AnimController::RimLightEffect(Color newColor, float deltaRim) {
    // A step of zero or less would never end the loops below. Written as a negated comparison, the
    // test turns away NaN too.
    if (characterMaterials.empty() || !(deltaRim > 0)) co_return;
    const LevelManager* levels = Levels();
    if (!levels) co_return;
    // Compared as 8-bit channels, so that small float differences do not hide a palette entry.
    const loom::Color32 wanted(newColor);
    const auto& palette = levels->clothColors;
    const auto found = std::find(palette.begin(), palette.end(), wanted);
    const std::size_t k = static_cast<std::size_t>(found - palette.begin());
    // The two lists run in parallel: the entry at k in one belongs to the entry at k in the other.
    // A shorter rim list therefore also ends the effect, before anything has been changed.
    if (found == palette.end() || k >= levels->clothRimColors.size()) co_return;  // not a cloth colour
    const Color rimColor = levels->clothRimColors[k];

    float rim = characterMaterials[0] ? characterMaterials[0]->GetFloat(rimMinName) : kRestingRim;
    // From 0.75 by 0.3 the rim goes 0.45, 0.15, -0.15; the overshoot is put right by Recolour,
    // which writes exactly 0. An effect that starts with the rim already closed skips the loop and
    // recolours at once.
    while (rim > 0) {
        rim -= deltaRim;
        WriteRim(rim);
        co_await loom::WaitForEndOfFrame{};
    }
    rim = 0;
    Recolour(newColor, rimColor);
    co_await loom::WaitForSeconds{kClosedSeconds};
    while (rim < kRestingRim) {
        rim += deltaRim;
        WriteRim(rim);
        co_await loom::WaitForEndOfFrame{};
    }
    // The opening overshoots as well: steps of 0.1 end at about 0.8 and steps of 0.3 at 0.9. This
    // write settles all materials on 0.75.
    WriteRim(kRestingRim);
}

// Every other colour of the palette for a quarter of a second each, then back to the dress's own.
loom::Coroutine AnimController::RightDoorAnimation() {
    // Read before the first flash, since each flash recolours slot 1 and the dress's own colour
    // would be lost.
    const Color base = characterMaterials.size() > 1 && characterMaterials[1] ? characterMaterials[1]->color() : Color();
    const LevelManager* levels = Levels();
    if (levels) {
        for (int j : levels->colorIndexes) {
            if (j < 0 || static_cast<std::size_t>(j) >= levels->clothColors.size()) continue;
            const Color c = levels->clothColors[static_cast<std::size_t>(j)];
            // Flashing the dress's own colour would show no change, so it is left out and costs no
            // waiting time.
            if (SameColour(c, base)) continue;
            RestartRim(c, kDoorRimStep);
            // The wait runs beside the rim effect. At 60 frames per second the effect takes about
            // six frames plus 0.05 s, or 0.15 s, and fits in; at low frame rates the next flash
            // cuts it off while it is still opening.
            co_await loom::WaitForSeconds{kFlashSeconds};
        }
    }
    RestartRim(base, kDoorRimStep);
}

// Only what the scene supplies is registered. The animator, the character and the flags are set at
// run time.
LOOM_COMPONENT(AnimController) {
    r.Field("characterMaterials", &AnimController::characterMaterials);
    r.Field("sparkleParticle", &AnimController::sparkleParticle);
    r.Field("ropeMat", &AnimController::ropeMat);
    r.Field("particleMat", &AnimController::particleMat);
    r.Field("hairTextures", &AnimController::hairTextures);
}

}  // namespace loomline

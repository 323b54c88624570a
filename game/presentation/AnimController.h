// AnimController: makes the character look the part. It drives the character's animator from the
// level's events (walk, fall, stumble, cheer or pout at the colour doors, fail, stop at a lower finish
// step, celebrate on the podium), recolours the dress in the colour of every yarn ball collected with a
// short rim-light effect and sparkles (also when the colour stays the same), flashes the dress through
// the cloth palette after a correct door, and gives the character a hair texture by level.
//
// Single instance on the character's model (the object with the Animator), cloned with every level:
// its flags start false with each character and are never cleared.
//
// The pose tells the truth every frame: the glide plays only while she really glides (falling with the
// finger held and dress left; "Gliding"), the plain fall otherwise, and the walk cycle is played at the
// pace that keeps her planted foot still on the ground at her current forward speed.
//
// The rim effect counts frames, not seconds: it closes "_RimMin" from its resting 0.75 down to 0 by
// `deltaRim` a frame (8 frames at 0.1, 3 at 0.3), recolours while closed, waits 0.05 s and opens again.
#pragma once

#include <string>
#include <vector>

#include "game/player/CharacterAnimation.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Animator;
class LoadContext;
class Material;
class ParticleSystem;
class Texture;
}  // namespace loom

namespace loomline {

class LevelController;
class PlayerController;

class AnimController : public loom::Component, public CharacterAnimation {
public:
    static inline loom::PerContext<AnimController*> Instance;

    static inline const std::string rimMinName = "_RimMin";
    static inline const std::string rimMaxName = "_RimMax";
    static inline const std::string highlightColorName = "_HColor";
    static inline const std::string shadowColorName = "_SColor";
    static inline const std::string rimColorName = "_RimColor";
    static inline const std::string ropeParticleColorName = "_TintColor";

    static constexpr float kRestingRim = 0.75f;
    static constexpr float kYarnRimStep = 0.1f;
    static constexpr float kDoorRimStep = 0.3f;
    static constexpr float kFlashSeconds = 0.25f;
    static constexpr float kClosedSeconds = 0.05f;
    static constexpr float kMinDressForReaction = 0.5f;
    static constexpr int kDressRendererChild = 2;
    static constexpr int kHairSlot = 4;
    // How fast the walk clip, played at its own speed, carries her: its stride over its length (units
    // per second). The walk is played at her forward speed over this.
    static constexpr float kWalkClipGroundSpeed = 1.62f;

    loom::Ref<loom::Animator> animator;  // the Animator on this object, from the first frame
    // Scene data. 0 the body material (its "_RimMin" is the rim effect's reference), 1–3 the dress
    // materials (bound at run time from the model's third child), 4 the hair.
    std::vector<loom::Material*> characterMaterials;
    loom::Ref<loom::ParticleSystem> sparkleParticle;
    loom::Material* ropeMat = nullptr;
    loom::Material* particleMat = nullptr;
    std::vector<loom::Texture*> hairTextures;  // at least seven, by level

    loom::CoroutineHandle rimRoutine;
    loom::CoroutineHandle doorRoutine;
    bool isGameEnded = false;
    bool isGameStarted = false;
    bool isHaveDress = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Walking starts (the first touch, the podium path, landing).
    void StartWalking() override;

    // Event handlers.
    void OnObstacleHit();
    void OnPlayerAtPodiumWhenLevelFinished();
    void OnLevelCompleted();
    void OnLevelFailed();
    void OnBallOfRopeCollected(loom::Color newColor);
    void OnGameStarted();
    void OnLevelSpawned();
    void OnPlayerPassedDoors(bool isCorrect);
    void OnPlayerFallingStarted();
    void OnPlayerOnGround();
    void OnPlayerAtLowerFinish();
    void OnHaveDress(bool haveDress);

    // The hair texture of a level: levels 1–14 two by two (0 to 6), later ones a random one of `count`.
    static int HairIndexFor(int levelNumber, int count);

    void RopeCollectedEffect(loom::Color newColor);
    loom::Coroutine RimLightEffect(loom::Color newColor, float deltaRim);
    loom::Coroutine RightDoorAnimation();

    // Refuses a model whose animator lacks a name the game sets on it (see CharacterAnimator).
    static void CheckData(const AnimController& c, loom::LoadContext& ctx);

private:
    void RestartRim(loom::Color c, float deltaRim);
    void BindDressMaterials(loom::Color newColor);
    void WriteRim(float rim);
    void Recolour(loom::Color newColor, loom::Color rimColor);
    loom::Animator* Anim() const;

    loom::Ref<LevelController> hub_;
    loom::Ref<PlayerController> player_;  // the character this model belongs to
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

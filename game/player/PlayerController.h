// PlayerController: the character. Once the player has touched the screen it walks forward along the
// track (+z); its x is the steering position built from the drag steps; its body leans towards the side
// it is steered to. A downward probe climbs stairs; where the ground ends it falls, and while it falls a
// held finger makes it glide (spinning, sinking gently, keeping speed) as long as the dress lasts.
// Every frame of a run it reports its progress along the track.
//
// Its contacts (through the TriggerDetector on its contact child) turn into the level's events by tag:
// fall zones, ground, obstacles (cloth or yarn pieces fly off the dress), yarn, diamonds, the finish
// steps (with the walk to the podium from the top step) and fail zones.
//
// Single instance on the character's root (PlayerController::Instance), cloned with every level, so
// each level starts from the defaults below.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Tag.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class ClothWind;
}

namespace loomline {

class FinishStairsController;

class PlayerController : public loom::Component {
public:
    static inline loom::PerContext<PlayerController*> Instance;

    // The tags compared on contact, in this order. They are the game's tags: declaring them is what lets a
    // level template use them (an unknown tag in a data file is refused when it loads). Defined in the
    // .cpp, so they are declared whenever the player is linked, whichever of them a program reads.
    static const loom::Tag platformFallTagName;  // "PlatformFall"
    static const loom::Tag onGroundTagName;      // "GroundPlatform"
    static const loom::Tag obstacleName;         // "Obstacle"
    static const loom::Tag ropeCollectibleName;  // "RopeCollectible"
    static const loom::Tag diamondName;          // "Diamond"
    static const loom::Tag finishName;           // "Finish"
    static const loom::Tag failName;             // "Fail"

    // Movement, in declaration order. Units: world units, seconds, degrees.
    bool bIsEnabled = false;            // the first press while playing; until then no obstacle cooldown
    float maxXMove = 4.9f;              // half-width of the steering range
    bool IsWalking = true;              // steering applies only while true
    float xPos = 0;                     // steering position: the character's world x
    bool isTouchExist = false;
    float maxForwardSpeed = 2;
    float forwardSpeed = 2;
    bool isGameStarted = false;
    bool canHitObstacle = true;
    static constexpr float obstacleCooldownWaitTime = 0.5f;
    float obstacleCooldown = 0.5f;
    float yAngle = 0;                   // heading: local rotation about the vertical
    float xPosBefore = 0;
    bool isGameEnded = false;           // the level was completed
    bool isPlayerFalling = false;
    float fallingSpeed = 0;             // negative is down
    float gravity = -2;                 // units per second²
    float maxFallSpeed = -10;
    float maxFallSpeedWhenPlayerTouches = -5;
    float airTurnSpeed = 360;           // spin while gliding, degrees per second
    float playerTurnSpeed = 30;         // rate factor of the heading's approach on the ground
    loom::Ref<loom::GameObject> lastGroundObj;
    loom::Ref<loom::ClothWind> clothWind;
    float minForwardSpeedWhenFalling = 2;
    float forwardAcceleration = 6;      // units per second², while falling
    int shootableLayer = 0;             // mask of the layer "StairClimb"
    loom::RaycastHit raycastHit;
    bool isOnRoadStairs = false;
    float stairForwardSpeed = 12;
    bool isContinousHapticContinuing = false;

    // Contacts.
    loom::Ref<loom::GameObject> childColliderObject;
    std::vector<loom::Ref<loom::GameObject>> clothPieceTemplates;
    loom::Color currentColor;           // the last yarn collected
    loom::Ref<loom::GameObject> ropePieceTemplate;
    bool playerInFallTrigger = false;
    int diamondMultiplier = 0;          // the finish step's; 0 after every preparation

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Leaving the game during the walk to the podium (the window closing, the tab hidden) arrives there
    // at once, so the completed level is finished and banked before the store's last commit.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Falling with a finger held while the dress lasts: the glide (slower sink, spin, speed kept).
    bool IsGliding() const;
    // Where a pick-up meets her: the middle of the front face of her contact box (world; her feet when
    // the contact child is gone).
    loom::Vector3 ContactPoint() const;

    void FallPlayer();
    void PlayerGrounded(loom::GameObject* touchingObj);
    loom::Coroutine SlowDownTurnSpeedAWhile();

    void OnChildTriggerEntered(loom::Collider* col);
    void OnChildTriggerExitted(loom::Collider* col);
    void CreateClothPiece(loom::Vector3 pos, bool isFullForce);
    void CreateRopePiece(loom::Vector3 pos);
    loom::Coroutine WaitThenPodium(float delay);
    void WhenPlayerAtPodium();

    // Event handlers.
    void OnPrepareNewGame(bool bIsRematch);
    void OnGameStarted();
    void OnInputChanged(float horizontalInput);
    void OnTouchStarted();
    void OnTouchFinished();
    void OnLevelCompleted();
    void OnPlayerFallingStarted();
    void OnPlayerOnGround();
    void OnLevelFailed();
    void OnBallOfRopeCollected(loom::Color newColor);

private:
    void ProbeStairs();
    bool FindStair(loom::Vector3 origin, loom::Vector3 down);
    void Move(float dt);
    void Fall(float dt);
    void Turn(float dt);
    void RunObstacleCooldown(float dt);
    void FaceDownTheTrack();
    void StopGlideVibration();

    void LandOnGround(loom::Collider* col);
    void HitObstacle(loom::Collider* col);
    void CollectYarn(loom::Collider* col);
    void CollectDiamond(loom::Collider* col);
    void Finish(loom::Collider* col);
    void WalkToPodium(const FinishStairsController& step);
    void ArriveAtPodiumNow();
    void SetWindStrength(float strength);

    loom::CoroutineHandle podiumWalk_;  // the wait for the end of the walk to the podium, while it runs
    bool walkingToPodium_ = false;
    loom::MaterialPropertyBlock block_;  // reused for reading yarn colours and colouring pieces
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

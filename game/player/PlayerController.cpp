// PlayerController: the character's motion (steering, walking, stairs, falling, gliding) and the
// turning of its contacts into level events.
#include "game/player/PlayerController.h"

#include "game/common/HapticsHelper.h"
#include "game/dress/DressManager.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/level/FinishStairsController.h"
#include "game/player/CharacterAnimation.h"
#include "game/player/InputController.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/ClothWind.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace loomline {

using loom::Mathf;
using loom::Random;
using loom::Vector3;

namespace {

constexpr float kProbeRise = 1.0f;       // the stair probe starts this far above the character's origin
constexpr float kProbeLength = 1.3f;     // and reaches 0.3 below it
constexpr float kLeanPerUnit = 180.0f;   // heading lean per unit of steering this frame, degrees
constexpr float kMaxLean = 30.0f;
constexpr float kSlowTurnSpeed = 3.0f;   // for a moment after landing
constexpr float kNormalTurnSpeed = 30.0f;
constexpr float kSlowTurnSeconds = 0.2f;
constexpr float kFallWind = 5.0f;
constexpr float kClothPieceLimit = 0.5f; // above this dress amount an obstacle throws cloth, else yarn
constexpr const char* kColorProperty = "_Color";

bool IsPlaying() { return GameMotor::Instance && GameMotor::Instance->IsPlaying(); }

// The next level is built while the one being cleared still stands (it goes at the end of the frame):
// its props are no longer there for the new character, wherever they stand.
bool IsLeaving(const loom::Collider* col) { return col->gameObject()->IsBeingDestroyed(); }

// The primary pointer went down this frame: the mouse button, or on a touch screen the first finger.
bool PointerPressedThisFrame() {
    if (loom::Input::GetMouseButtonDown(0)) return true;
    return loom::Input::touchCount() > 0 && loom::Input::GetTouch(0).phase == loom::TouchPhase::Began;
}

loom::Transform* PieceHolder() {
    return LevelManager::Instance ? LevelManager::Instance->trLevelPlatformHolder.get() : nullptr;
}

// A thrown piece comes from the level's pool when there is one (a small test scene may have none).
loom::GameObject* TakePiece(loom::Scene& scene, const loom::GameObject& original) {
    loom::ObjectPool* pool = LevelManager::Instance ? LevelManager::Instance->pool.get() : nullptr;
    if (!pool) return scene.Instantiate(original, PieceHolder());
    loom::GameObject* piece = pool->Take(original, PieceHolder());
    for (loom::Rigidbody* body : piece->GetComponentsInChildren<loom::Rigidbody>()) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    }
    return piece;
}

// How many of each piece wait for the level; a level that throws more asks the pool for more.
constexpr int kPiecesReady = 4;

void StartWalkingAnimation() {
    if (CharacterAnimation* animation = CharacterAnimation::Instance) animation->StartWalking();
}

}  // namespace

const loom::Tag PlayerController::platformFallTagName{"PlatformFall"};
const loom::Tag PlayerController::onGroundTagName{"GroundPlatform"};
const loom::Tag PlayerController::obstacleName{"Obstacle"};
const loom::Tag PlayerController::ropeCollectibleName{"RopeCollectible"};
const loom::Tag PlayerController::diamondName{"Diamond"};
const loom::Tag PlayerController::finishName{"Finish"};
const loom::Tag PlayerController::failName{"Fail"};

// ---- life ------------------------------------------------------------------------------------------

void PlayerController::Awake() {
    Instance = this;
    StopAllCoroutines();
    bIsEnabled = false;
    isGameStarted = false;
}

void PlayerController::OnDestroy() {
    // The next level's character is created before this one is released at the end of the frame.
    if (Instance == this) Instance = nullptr;
}

void PlayerController::OnEnable() {
    if (GameMotor* motor = GameMotor::Instance) subscriptions_ += motor->OnPrepareNewGame.Add(this, &PlayerController::OnPrepareNewGame);
    subscriptions_ += InputController::OnGameStarted->Add(this, &PlayerController::OnGameStarted);
    subscriptions_ += InputController::OnInputChanged->Add(this, &PlayerController::OnInputChanged);
    subscriptions_ += InputController::OnTouchStarted->Add(this, &PlayerController::OnTouchStarted);
    subscriptions_ += InputController::OnTouchFinished->Add(this, &PlayerController::OnTouchFinished);
    if (LevelController* hub = LevelManager::Hub()) {
        subscriptions_ += hub->OnLevelCompleted.Add(this, &PlayerController::OnLevelCompleted);
        subscriptions_ += hub->OnPlayerFallingStarted.Add(this, &PlayerController::OnPlayerFallingStarted);
        subscriptions_ += hub->OnPlayerOnGround.Add(this, &PlayerController::OnPlayerOnGround);
        subscriptions_ += hub->OnLevelFailed.Add(this, &PlayerController::OnLevelFailed);
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &PlayerController::OnBallOfRopeCollected);
    }
}

void PlayerController::OnDisable() {
    subscriptions_.Clear();
}

void PlayerController::Start() {
    if (loom::ObjectPool* pool = LevelManager::Instance ? LevelManager::Instance->pool.get() : nullptr) {
        for (const auto& piece : clothPieceTemplates)
            if (piece) pool->Reserve(*piece, kPiecesReady);
        if (ropePieceTemplate) pool->Reserve(*ropePieceTemplate, kPiecesReady);
    }
    const int layer = loom::LayerMask::NameToLayer("StairClimb");
    shootableLayer = layer >= 0 ? static_cast<int>(1u << layer) : 0;
    forwardSpeed = maxForwardSpeed;
}

// Only a character that exists when a preparation begins gets here; a new one starts from the same
// values as created.
void PlayerController::OnPrepareNewGame(bool) {
    isOnRoadStairs = false;
    diamondMultiplier = 0;
    StopAllCoroutines();
    bIsEnabled = false;
    isGameStarted = false;
    isPlayerFalling = false;
    isGameEnded = false;
    yAngle = 0;
    xPosBefore = 0;
    canHitObstacle = true;
    obstacleCooldown = obstacleCooldownWaitTime;
    forwardSpeed = maxForwardSpeed;
}

// ---- every frame -----------------------------------------------------------------------------------

void PlayerController::Update() {
    const float dt = loom::Time::deltaTime();
    ProbeStairs();
    if (isGameStarted && !isGameEnded) Move(dt);
    if (!IsPlaying()) return;
    if (LevelController* hub = LevelManager::Hub()) hub->ChangeLevelProgressValue(transform()->position().z);
    RunObstacleCooldown(dt);
}

// A ray from a unit above the character straight down its own up axis finds stair surfaces; standing on
// one snaps the height to it and speeds the walk up. Stepping off a stair always starts a fall.
void PlayerController::ProbeStairs() {
    loom::Transform* t = transform();
    const Vector3 origin = t->position() + Vector3::up() * kProbeRise;
    if (FindStair(origin, -t->up())) {
        forwardSpeed = stairForwardSpeed;
        isOnRoadStairs = true;
        const Vector3 p = t->position();
        t->setPosition({p.x, raycastHit.point.y, p.z});
        loom::GameObject* hit = raycastHit.collider ? raycastHit.collider->gameObject() : nullptr;
        if (hit && lastGroundObj.get() != hit && isPlayerFalling) PlayerGrounded(hit);
    } else if (isOnRoadStairs) {
        isOnRoadStairs = false;
        forwardSpeed = maxForwardSpeed;
        FallPlayer();
    }
}

// The nearest stair surface under the probe that is not leaving with the last level. Only in the frame
// a level is cleared does the ray ask for more than the nearest surface.
bool PlayerController::FindStair(Vector3 origin, Vector3 down) {
    if (!loom::Physics::Raycast(origin, down, raycastHit, kProbeLength, shootableLayer)) return false;
    if (!IsLeaving(raycastHit.collider.get())) return true;
    for (const loom::RaycastHit& hit : loom::Physics::RaycastAll(origin, down, kProbeLength, shootableLayer))
        if (!IsLeaving(hit.collider.get())) {
            raycastHit = hit;
            return true;
        }
    return false;
}

void PlayerController::Move(float dt) {
    loom::Transform* t = transform();
    const Vector3 p = t->position();
    t->setPosition({xPos, p.y, p.z + forwardSpeed * dt});  // x follows the steering directly
    if (isPlayerFalling) Fall(dt);
    else Turn(dt);
    const Vector3 world = t->eulerAngles();
    t->setLocalRotation(loom::Quaternion::Euler(world.x, yAngle, world.z));
    xPosBefore = xPos;
}

// Gliding (a finger held while the dress lasts) spins the body, sinks at most half as fast and gains
// forward speed; plain falling sinks faster and loses forward speed.
bool PlayerController::IsGliding() const {
    const DressManager* dress = DressManager::Instance;
    return isPlayerFalling && isTouchExist && dress && dress->DressAmount > dress->realMinDressAmount;
}

loom::Vector3 PlayerController::ContactPoint() const {
    const loom::GameObject* contact = childColliderObject.get();
    const loom::Collider* box = contact ? contact->GetComponent<loom::Collider>() : nullptr;
    if (!box) return transform()->position();
    const loom::Bounds b = box->bounds();
    return {b.center.x, b.center.y, b.max().z};
}

void PlayerController::Fall(float dt) {
    if (IsGliding()) {
        yAngle += airTurnSpeed * dt;
        if (yAngle > 180) yAngle -= 360;
        fallingSpeed = Mathf::Clamp(fallingSpeed + gravity * dt, maxFallSpeedWhenPlayerTouches, 0.0f);
        forwardSpeed = Mathf::Clamp(forwardSpeed + forwardAcceleration * dt, minForwardSpeedWhenFalling, maxForwardSpeed);
        if (!isContinousHapticContinuing) {
            isContinousHapticContinuing = true;
            HapticsHelper::StartContinuousHaptic();
        }
    } else {
        fallingSpeed = Mathf::Clamp(fallingSpeed + gravity * dt, maxFallSpeed, 0.0f);
        forwardSpeed = Mathf::Clamp(forwardSpeed - forwardAcceleration * dt, minForwardSpeedWhenFalling, maxForwardSpeed);
        StopGlideVibration();
    }
    loom::Transform* t = transform();
    const Vector3 p = t->position();
    t->setPosition({p.x, p.y + fallingSpeed * dt, p.z});
}

// On the ground the body leans into this frame's steering and settles back when it stops.
void PlayerController::Turn(float dt) {
    const float target = Mathf::Clamp((xPos - xPosBefore) * kLeanPerUnit, -kMaxLean, kMaxLean);
    yAngle = Mathf::Lerp(yAngle, target, dt * playerTurnSpeed);
}

// Obstacles count again on the first frame after the countdown reached zero.
void PlayerController::RunObstacleCooldown(float dt) {
    if (PointerPressedThisFrame()) bIsEnabled = true;
    else if (!bIsEnabled) return;
    if (canHitObstacle) return;
    if (obstacleCooldown > 0) {
        obstacleCooldown -= dt;
    } else {
        canHitObstacle = true;
        obstacleCooldown = obstacleCooldownWaitTime;
    }
}

// ---- falling and landing ---------------------------------------------------------------------------

void PlayerController::FallPlayer() {
    if (isPlayerFalling) return;
    isPlayerFalling = true;
    if (LevelController* hub = LevelManager::Hub()) hub->PlayerFalling();
}

void PlayerController::PlayerGrounded(loom::GameObject* touchingObj) {
    lastGroundObj = touchingObj;
    StartCoroutine(SlowDownTurnSpeedAWhile());
    isPlayerFalling = false;
    if (LevelController* hub = LevelManager::Hub()) hub->PlayerOnGround();
}

// After a landing the heading unwinds a glide's spin gently before the steering lean resumes.
loom::Coroutine PlayerController::SlowDownTurnSpeedAWhile() {
    playerTurnSpeed = kSlowTurnSpeed;
    co_await loom::WaitForSeconds{kSlowTurnSeconds};
    playerTurnSpeed = kNormalTurnSpeed;
}

void PlayerController::OnPlayerFallingStarted() {
    SetWindStrength(kFallWind);
    loom::Log::Info("fall");
}

void PlayerController::OnPlayerOnGround() {
    StopGlideVibration();
    forwardSpeed = maxForwardSpeed;
    SetWindStrength(0);
    fallingSpeed = 0;
    loom::Log::Info("ground");
}

// The glide's vibration lasts up to ten minutes unless stopped: into the podium walk, the finish screen
// and the next level.
void PlayerController::StopGlideVibration() {
    if (!isContinousHapticContinuing) return;
    isContinousHapticContinuing = false;
    HapticsHelper::StopContinous();
}

void PlayerController::SetWindStrength(float strength) {
    if (loom::ClothWind* wind = clothWind.get()) wind->mainStrength = strength;
}

// ---- input and level events ------------------------------------------------------------------------

void PlayerController::OnGameStarted() {
    StartWalkingAnimation();
    isGameStarted = true;
}

// The input is a relative drag step, so the steering position follows the finger and stays put when it
// rests or lifts.
void PlayerController::OnInputChanged(float horizontalInput) {
    if (!IsPlaying() || !IsWalking) return;
    xPos = Mathf::Clamp(xPos + maxXMove * horizontalInput, -maxXMove, maxXMove);
}

void PlayerController::OnTouchStarted() { isTouchExist = true; }
void PlayerController::OnTouchFinished() { isTouchExist = false; }

void PlayerController::OnLevelCompleted() {
    isGameEnded = true;
    FaceDownTheTrack();
}

void PlayerController::FaceDownTheTrack() {
    const Vector3 world = transform()->eulerAngles();
    transform()->setLocalRotation(loom::Quaternion::Euler(world.x, 0, world.z));
}

// A failed level keeps the character moving; only its contacts end.
void PlayerController::OnLevelFailed() {
    if (loom::GameObject* child = childColliderObject.get()) loom::Destroy(child);
}

void PlayerController::OnBallOfRopeCollected(loom::Color newColor) { currentColor = newColor; }

// ---- contacts --------------------------------------------------------------------------------------

void PlayerController::OnChildTriggerEntered(loom::Collider* col) {
    if (!col || !IsPlaying()) return;
    // The character of a level being cleared lives until the end of the frame; its contacts would end
    // the level just built. And the new character, built where the old level still stands, must not
    // meet that level's props: a fall zone it never hears leave would keep it falling for good.
    if (gameObject()->IsBeingDestroyed() || IsLeaving(col)) return;
    loom::GameObject* other = col->gameObject();
    if (other->CompareTag(platformFallTagName)) {
        playerInFallTrigger = true;
        FallPlayer();
    }
    if (other->CompareTag(onGroundTagName)) LandOnGround(col);
    if (other->CompareTag(obstacleName)) HitObstacle(col);
    if (other->CompareTag(ropeCollectibleName)) CollectYarn(col);
    if (other->CompareTag(diamondName)) CollectDiamond(col);
    if (other->CompareTag(finishName) && !isGameEnded) Finish(col);
    if (other->CompareTag(failName)) {
        if (LevelController* hub = LevelManager::Hub()) hub->FailLevel();
    }
}

// Exits are recorded whatever the game state, so a fall zone left after the run is not remembered.
void PlayerController::OnChildTriggerExitted(loom::Collider* col) {
    if (col && playerInFallTrigger && col->gameObject()->CompareTag(platformFallTagName)) playerInFallTrigger = false;
}

// Inside a fall zone the ground below is not solid yet; the same ground twice does not end a fall.
void PlayerController::LandOnGround(loom::Collider* col) {
    loom::GameObject* ground = col->gameObject();
    if (playerInFallTrigger || lastGroundObj.get() == ground || !isPlayerFalling) return;
    PlayerGrounded(ground);
    const Vector3 p = transform()->position();
    transform()->setPosition({p.x, col->bounds().max().y, p.z});
}

void PlayerController::HitObstacle(loom::Collider* col) {
    if (!canHitObstacle) return;
    canHitObstacle = false;
    HapticsHelper::MidLightPulse();
    if (LevelController* hub = LevelManager::Hub()) hub->ObstacleHit();
    const DressManager* dress = DressManager::Instance;
    if (!dress) return;
    const Vector3 p = col->bounds().ClosestPoint(transform()->position());
    if (dress->DressAmount > kClothPieceLimit) CreateClothPiece(p, true);
    else CreateRopePiece(p);
}

void PlayerController::CollectYarn(loom::Collider* col) {
    loom::GameObject* ball = col->gameObject();
    const loom::Renderer* renderer = ball->GetComponent<loom::Renderer>();
    if (!renderer) return;
    renderer->GetPropertyBlock(block_);  // replaces whatever the block held: a fresh read
    const loom::Color colour = block_.GetColor(kColorProperty);
    if (LevelController* hub = LevelManager::Hub()) hub->BallOfRopeCollected(colour);
    HapticsHelper::ShortLightPulse();
    loom::Destroy(ball);
}

void PlayerController::CollectDiamond(loom::Collider* col) {
    HapticsHelper::ShortLightPulse();
    if (LevelManager::Instance) LevelManager::Instance->DiamondIncreased(1);
    loom::Destroy(col->gameObject());
}

void PlayerController::Finish(loom::Collider* col) {
    const FinishStairsController* step = col->gameObject()->GetComponent<FinishStairsController>();
    if (!step) return;
    loom::Log::Info("FİNİİSHHH");
    diamondMultiplier = step->multiplier;
    // The completion reaches OnLevelCompleted at once: the run stops and later finish contacts are ignored.
    if (LevelController* hub = LevelManager::Hub()) hub->CompleteLevel();
    StartCoroutine(SlowDownTurnSpeedAWhile());
    isPlayerFalling = false;  // no landing event
    StopGlideVibration();     // a glide onto the step ends there, though no landing stops it
    if (!step->isPlatform) {
        const Vector3 p = transform()->position();
        transform()->setPosition({p.x, col->bounds().max().y, p.z});
    }
    if (diamondMultiplier == FinishStairsController::kPodiumMultiplier) WalkToPodium(*step);
    else if (LevelController* hub = LevelManager::Hub()) hub->PlayerAtLowerFinish();
}

// The top step leads along its points to the podium: straight legs at the current speed, one after
// another, each starting where the last one ended; the podium event comes as the last leg ends.
void PlayerController::WalkToPodium(const FinishStairsController& step) {
    StartWalkingAnimation();
    Vector3 from = transform()->position();
    float total = 0;
    for (const auto& point : step.toTransforms) {
        const loom::Transform* to = point.get();
        if (!to) continue;
        const Vector3 end = to->position();
        const float duration = forwardSpeed > 0 ? Vector3::Distance(from, end) / forwardSpeed : 0.0f;
        loom::Tweens::Move(transform(), end, duration).SetDelay(total);
        total += duration;
        from = end;
    }
    walkingToPodium_ = true;
    podiumWalk_ = StartCoroutine(WaitThenPodium(total));
}

loom::Coroutine PlayerController::WaitThenPodium(float delay) {
    co_await loom::WaitForSeconds{delay};
    walkingToPodium_ = false;
    WhenPlayerAtPodium();
}

// The walk's wait is stopped first, so the podium is reached (and the run's diamonds banked) once.
void PlayerController::ArriveAtPodiumNow() {
    if (!walkingToPodium_) return;
    walkingToPodium_ = false;
    StopCoroutine(podiumWalk_);
    WhenPlayerAtPodium();
}

void PlayerController::OnApplicationPause(bool paused) {
    if (paused) ArriveAtPodiumNow();
}

void PlayerController::OnApplicationQuit() { ArriveAtPodiumNow(); }

void PlayerController::WhenPlayerAtPodium() {
    if (LevelController* hub = LevelManager::Hub()) hub->PlayerAtPodium();
}

// ---- thrown pieces ---------------------------------------------------------------------------------

// Random numbers are drawn in a fixed order: template, length, then the force.
void PlayerController::CreateClothPiece(Vector3 pos, bool isFullForce) {
    const int count = static_cast<int>(clothPieceTemplates.size());
    if (count == 0) return;
    const loom::GameObject* original = clothPieceTemplates[static_cast<std::size_t>(Random::Range(0, count))].get();
    if (!original) return;
    loom::GameObject* piece = TakePiece(*scene(), *original);
    piece->transform()->SetPositionAndRotation(pos, loom::Quaternion::identity());
    piece->transform()->setLocalScale({1.5f, 1.5f, Random::Range(1.5f, 4.1f)});

    loom::Rigidbody* body = piece->GetComponentInChildren<loom::Rigidbody>();
    if (auto* plane = piece->GetComponentInChildren<loom::ClothPlaneCollider>()) plane->center = pos;
    Vector3 force;
    if (isFullForce) {
        force.x = Random::Range(-1.0f, 1.0f);
        force.y = Random::Range(17.0f, 24.0f);
        force.z = Random::Range(-1.0f, 0.0f);
    } else {
        force.y = Random::Range(5.0f, 15.0f);
        force.z = Random::Range(-1.0f, 0.0f);
    }
    if (body) body->AddForce(force, loom::ForceKind::Force);

    if (piece->transform()->childCount() > 1) {
        loom::Transform* second = piece->transform()->GetChild(1);
        const Vector3 p = second->position();
        second->setPosition({p.x, 0, p.z});
    }
    block_.Clear();
    block_.SetColor(kColorProperty, currentColor);
    for (loom::Renderer* r : piece->GetComponentsInChildren<loom::Renderer>()) r->SetPropertyBlock(block_);
}

void PlayerController::CreateRopePiece(Vector3 pos) {
    loom::Log::Info("onchild RANDOM");
    const loom::GameObject* original = ropePieceTemplate.get();
    if (!original) return;
    loom::GameObject* piece = TakePiece(*scene(), *original);
    piece->transform()->setLocalScale({0.25f, 0.25f, Random::Range(0.25f, 1.25f)});
    const DressManager* dress = DressManager::Instance;
    const float edge = dress && dress->quadTransform ? dress->quadTransform->position().y : pos.y;
    piece->transform()->setPosition({pos.x, edge, pos.z});  // the yarn leaves from the dress's edge
    if (auto* rope = piece->GetComponentInChildren<loom::Rope>()) rope->SetColor(currentColor);
    // The yarn piece itself is thrown up and about; each of its bodies draws its own push.
    for (loom::Rigidbody* body : piece->GetComponentsInChildren<loom::Rigidbody>()) {
        const float y = Random::Range(25.0f, 35.0f);
        const float z = Random::Range(-20.0f, 10.0f);
        body->AddForce({0, y, z}, loom::ForceKind::Force);
    }
}

LOOM_COMPONENT(PlayerController) {
    r.Field("maxXMove", &PlayerController::maxXMove);
    r.Field("IsWalking", &PlayerController::IsWalking);
    r.Field("maxForwardSpeed", &PlayerController::maxForwardSpeed);
    r.Field("gravity", &PlayerController::gravity);
    r.Field("maxFallSpeed", &PlayerController::maxFallSpeed);
    r.Field("maxFallSpeedWhenPlayerTouches", &PlayerController::maxFallSpeedWhenPlayerTouches);
    r.Field("airTurnSpeed", &PlayerController::airTurnSpeed);
    r.Field("clothWind", &PlayerController::clothWind);
    r.Field("minForwardSpeedWhenFalling", &PlayerController::minForwardSpeedWhenFalling);
    r.Field("forwardAcceleration", &PlayerController::forwardAcceleration);
    r.Field("stairForwardSpeed", &PlayerController::stairForwardSpeed);
    r.Field("childColliderObject", &PlayerController::childColliderObject);
    r.Field("clothPieceTemplates", &PlayerController::clothPieceTemplates);
    r.Field("ropePieceTemplate", &PlayerController::ropePieceTemplate);
}

}  // namespace loomline

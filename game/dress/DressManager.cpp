// DressManager: the dress amount's rules and the dress quad's pose.
#include "game/dress/DressManager.h"

#include "game/flow/CameraFollow.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputController.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"

namespace loomline {

using loom::Mathf;
using loom::Vector3;

namespace {

constexpr float kLossPerSecond = -0.09f;   // per held finger while unstitching
constexpr float kHitWeight = 2.5f;         // one counted hit unstitches 2.5 times as fast as a finger
constexpr float kHitWindow = 0.8f;         // seconds a hit keeps unstitching
constexpr float kWrongDoorCut = -0.5f;
constexpr float kWrongDoorRate = 100.0f;   // rope particles while a wrong door cuts
constexpr float kNormalRate = 50.0f;
constexpr int kWrongDoorPieces = 3;
constexpr int kFirstLevelColourIndex = 3;

// The quad's geometry: its full height on the character, the height it hangs at while falling or thin,
// and its depth per unit of the curve's factor.
constexpr float kQuadHeight = 1.513f;
constexpr float kQuadLowBase = 0.453f;
constexpr float kQuadDepth = 2.391f;

}  // namespace

void DressManager::Awake() { Instance = this; }

void DressManager::OnDestroy() {
    // The next character is created before this one is released at the end of the frame.
    if (Instance == this) Instance = nullptr;
}

void DressManager::OnEnable() {
    if (LevelController* hub = LevelManager::Hub()) {
        subscriptions_ += hub->OnObstacleHit.Add(this, &DressManager::OnObstacleHit);
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &DressManager::OnBallOfRopeCollected);
        subscriptions_ += hub->OnLevelCompleted.Add(this, &DressManager::OnLevelEnded);
        subscriptions_ += hub->OnLevelFailed.Add(this, &DressManager::OnLevelEnded);
        subscriptions_ += hub->OnLevelSpawned.Add(this, &DressManager::OnLevelSpawned);
        subscriptions_ += hub->OnPlayerPassedDoors.Add(this, &DressManager::OnPlayerPassedDoors);
        subscriptions_ += hub->OnPlayerFallingStarted.Add(this, &DressManager::OnPlayerFallingStarted);
        subscriptions_ += hub->OnPlayerOnGround.Add(this, &DressManager::OnPlayerOnGround);
    }
    subscriptions_ += InputController::OnTouchStarted->Add(this, &DressManager::OnTouchStarted);
    subscriptions_ += InputController::OnTouchFinished->Add(this, &DressManager::OnTouchFinished);
}

void DressManager::OnDisable() {
    subscriptions_.Clear();
}

void DressManager::Update() {
    if (!isGameEnded) {
        Unstitch();
        DressAmount = Mathf::Clamp(DressAmount, realMinDressAmount, realMaxDressAmount);
        if (LevelController* hub = LevelManager::Hub()) hub->HaveDress(DressAmount > realMinDressAmount);
    }
    SetQuadPose();
}

// A held finger unstitches only in the air; a recent hit unstitches anywhere, and a finger held during
// a hit window adds its share even on the ground.
void DressManager::Unstitch() {
    const bool active = (isFalling && isUnstitching) || unStitchingObstacleHitAmount > 0;
    if (!active || !(DressAmount > realMinDressAmount)) {
        StopRopeParticles();
        return;
    }
    const float touch = isUnstitching ? 1.0f : 0.0f;
    const float hits = static_cast<float>(unStitchingObstacleHitAmount);
    DressAmount += decreasingAmount * (loom::Time::deltaTime() * kLossPerSecond * (touch + kHitWeight * hits));
    if (DressAmount < 0) GameOver();
    else PlayRopeParticles();
}

void DressManager::SetQuadPose() {
    loom::Transform* quad = quadTransform.get();
    loom::Transform* hips = hipsTransform.get();
    if (!quad || !hips) return;
    const float c = moveCurve.Evaluate(1.0f - DressAmount / maxDressAmountForCalculations);
    const float a = c - 1.0f;
    const float ly = hips->localPosition().y;
    const Vector3 h = hips->eulerAngles();
    const float depth = kQuadDepth * a;
    const float lowHeight = kQuadLowBase + 2.0f * kQuadHeight * a + ly;
    if (isFalling) {
        quad->setLocalPosition({0, lowHeight, depth});
        quad->setEulerAngles({-90, h.y, h.z});
    } else if (DressAmount > 0.6f) {
        const float qy = quad->eulerAngles().y;
        const float height = Mathf::Clamp(kQuadHeight + 2.0f * kQuadHeight * a, 0.0f, kQuadHeight);
        const float tilt = Mathf::Clamp(a / -0.6f * 120.0f - 120.0f, -90.0f, 0.0f);
        quad->setLocalPosition({0, height, depth});
        quad->setEulerAngles({tilt + h.x, qy, h.z});
    } else {
        quad->setLocalPosition({0, lowHeight, depth});
        quad->setEulerAngles(h);
    }
}

void DressManager::OnObstacleHit() {
    ++unStitchingObstacleHitAmount;
    StartCoroutine(WaitThenDecreaseUnstitchingAmount());
}

loom::Coroutine DressManager::WaitThenDecreaseUnstitchingAmount() {
    co_await loom::WaitForSeconds{kHitWindow};
    --unStitchingObstacleHitAmount;
}

void DressManager::OnBallOfRopeCollected(loom::Color) {
    if (doorRoutine) {
        // A yarn ball settles what the last door still had to move, at once.
        StopCoroutine(doorRoutine);
        DressAmount += dressToAddLeft;
        dressToAddLeft = 0;
        SetRopeEmissionRate(kNormalRate);
    }
    DressAmount = Mathf::Clamp(DressAmount + increaseWhenBallOfRopeCollected, 0.0f, realMaxDressAmount);
}

void DressManager::OnLevelEnded() {
    isGameEnded = true;
    StopRopeParticles();
}

void DressManager::OnLevelSpawned() {
    // A character of the level being cleared stays subscribed until the end of the frame; it must not
    // announce a starting colour for the next level (the new character's dress would count it too).
    if (gameObject()->IsBeingDestroyed()) return;
    LevelManager* manager = LevelManager::Instance;
    LevelController* hub = LevelManager::Hub();
    LevelData* data = manager ? manager->datas.get() : nullptr;
    if (!hub || !data) return;
    const auto& colours = manager->clothColors;
    const int count = static_cast<int>(colours.size());
    int index;
    if (data->nLevelNumber == 1) {
        if (count <= kFirstLevelColourIndex) return;
        index = kFirstLevelColourIndex;
    } else {
        if (count < 1) return;
        index = loom::Random::Range(0, count);
    }
    hub->BallOfRopeCollected(loom::Color(colours[static_cast<std::size_t>(index)]));
}

void DressManager::OnPlayerPassedDoors(bool isCorrect) {
    if (doorRoutine) StopCoroutine(doorRoutine);
    dressToAddLeft = isCorrect ? maxDressAmountForCalculations - DressAmount : kWrongDoorCut;
    doorRoutine = StartCoroutine(DoorAnimation(isCorrect));
}

// Moves dressToAddLeft into the amount at one unit per second, a step at the end of every frame.
loom::Coroutine DressManager::DoorAnimation(bool isCorrect) {
    if (isCorrect) {
        if (auto* disco = discoParticleSystem.get()) disco->Play();
    } else {
        SetRopeEmissionRate(kWrongDoorRate);
        for (int i = 0; i < kWrongDoorPieces; ++i) {
            const float r = loom::Random::Range(-1.0f, 1.0f);
            const Vector3 p = transform()->position() + transform()->right() * r;
            if (PlayerController::Instance) PlayerController::Instance->CreateClothPiece(p, true);
        }
    }
    const bool adding = dressToAddLeft > 0;
    while (adding ? dressToAddLeft > 0 : dressToAddLeft < 0) {
        const float step = adding ? loom::Time::deltaTime() : -loom::Time::deltaTime();
        DressAmount += step;
        dressToAddLeft -= step;
        co_await loom::WaitForEndOfFrame{};
        if (DressAmount < 0) {
            GameOver();
            co_return;
        }
    }
    if (!isCorrect) SetRopeEmissionRate(kNormalRate);
}

void DressManager::GameOver() {
    StopRopeParticles();
    StopAllCoroutines();
    if (CameraFollow* camera = CameraFollow::Instance) camera->DressFailed();
    if (LevelController* hub = LevelManager::Hub()) hub->FailLevel();
}

void DressManager::OnPlayerFallingStarted() { isFalling = true; }
void DressManager::OnPlayerOnGround() { isFalling = false; }
void DressManager::OnTouchStarted() { isUnstitching = true; }
void DressManager::OnTouchFinished() { isUnstitching = false; }

void DressManager::PlayRopeParticles() {
    if (auto* ps = ropeParticleSystem.get()) ps->Play();
}

void DressManager::StopRopeParticles() {
    if (auto* ps = ropeParticleSystem.get(); ps && ps->isEmitting()) ps->Stop();
}

void DressManager::SetRopeEmissionRate(float rate) {
    if (auto* ps = ropeParticleSystem.get()) ps->emission.rateOverTime = rate;
}

LOOM_COMPONENT(DressManager) {
    r.Field("DressAmount", &DressManager::DressAmount);
    r.Field("increaseWhenBallOfRopeCollected", &DressManager::increaseWhenBallOfRopeCollected);
    r.Field("decreasingAmount", &DressManager::decreasingAmount);
    r.Field("realMinDressAmount", &DressManager::realMinDressAmount);
    r.Field("moveCurve", &DressManager::moveCurve);
    r.Field("quadTransform", &DressManager::quadTransform);
    r.Field("hipsTransform", &DressManager::hipsTransform);
    r.Field("ropeParticleSystem", &DressManager::ropeParticleSystem);
    r.Field("discoParticleSystem", &DressManager::discoParticleSystem);
}

}  // namespace loomline

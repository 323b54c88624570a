// ContactEffects: pick-up bursts from a small pool of particle systems, and the hit's camera shake.
#include "game/presentation/ContactEffects.h"

#include "game/flow/CameraShake.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"
#include "platform/particles/ParticleSystem.h"

namespace loomline {

namespace {

// While enabled, the component listens to the level hub and turns three of its announcements into
// effects. The two pick-up handlers take a system from their own pool through Next and pass it to
// Fire, which moves it to the player's contact point and restarts it. The obstacle handler uses no
// pool and asks the installed CameraShake instead.
constexpr float kShakeRandomness = 90.0f;  // degrees

bool Playing() { return GameMotor::Instance && GameMotor::Instance->IsPlaying(); }

}  // namespace

void ContactEffects::Awake() { Instance = this; }

// Clears the pointer only if it is still this one, so an instance that has since taken over stays
// registered.
void ContactEffects::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ContactEffects::OnEnable() {
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get()) {
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &ContactEffects::OnBallOfRopeCollected);
        subscriptions_ += hub->OnDiamondAmountChanged.Add(this, &ContactEffects::OnDiamondAmountChanged);
        subscriptions_ += hub->OnObstacleHit.Add(this, &ContactEffects::OnObstacleHit);
    }
}

void ContactEffects::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

// The caller's cursor is advanced in place, so each pool keeps its own turn: with 3 systems, a
// cursor of 2 yields the third and wraps to 0. The empty check must come first, as the modulo
// would otherwise divide by zero.
loom::ParticleSystem* ContactEffects::Next(std::vector<loom::Ref<loom::ParticleSystem>>& pool, std::size_t& next) {
    if (pool.empty()) return nullptr;
    loom::ParticleSystem* s = pool[next % pool.size()].get();
    next = (next + 1) % pool.size();
    return s;
}

// A burst system emits once at the start of its cycle: stopping it (its live particles fly on) and
// playing it again starts a new cycle here.
void ContactEffects::Fire(loom::ParticleSystem* burst) const {
    const PlayerController* player = PlayerController::Instance;
    if (!burst || !player) return;
    burst->transform()->setPosition(player->ContactPoint() + burstOffset);
    burst->Stop(false);
    burst->Play(false);
}

void ContactEffects::OnBallOfRopeCollected(loom::Color newColor) {
    if (!Playing()) return;
    loom::ParticleSystem* burst = Next(yarnBursts, nextYarn_);
    if (!burst) return;
    // Set before Fire, so the new cycle emits in this colour.
    burst->main.startColor = newColor;
    Fire(burst);
}

// The count is stored even when nothing is thrown, so a drop lowers the baseline: 5 to 0 is
// silent, then 0 to 1 fires. A jump from 2 to 5 fires one burst.
void ContactEffects::OnDiamondAmountChanged(int amount) {
    const bool gained = amount > diamonds_;
    diamonds_ = amount;
    if (gained && Playing()) Fire(Next(diamondBursts, nextDiamond_));
}

// Unlike the pick-ups, this does not ask whether a run is playing.
void ContactEffects::OnObstacleHit() {
    if (CameraShake* camera = CameraShake::Instance)
        camera->ShakeCamera(0.0f, hitShakeSeconds, hitShakeStrength, hitShakeVibrato, kShakeRandomness, true);
}

LOOM_COMPONENT(ContactEffects) {
    r.Field("yarnBursts", &ContactEffects::yarnBursts);
    r.Field("diamondBursts", &ContactEffects::diamondBursts);
    r.Field("burstOffset", &ContactEffects::burstOffset);
    r.Field("hitShakeSeconds", &ContactEffects::hitShakeSeconds);
    r.Field("hitShakeStrength", &ContactEffects::hitShakeStrength);
    r.Field("hitShakeVibrato", &ContactEffects::hitShakeVibrato);
}

}  // namespace loomline

// ContactEffects: what the player sees of the character's contacts beyond the rules' own reactions — a
// puff of yarn fluff in the ball's colour where a yarn ball is taken, a burst of glints where a diamond
// is, and a short shake of the camera when she hits an obstacle.
//
// The bursts are a few particle systems made with the game scene and used in turn, so a pick-up costs
// no allocation and a quick run of pick-ups never cuts the previous burst short. A burst goes off where
// the pick-up met her contact box, lifted a little (`burstOffset`) so it shows around her from behind.
// Only pick-ups while a run is playing count; the level's starting colour, announced as if a yarn ball
// had been taken, throws nothing.
#pragma once

#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class ParticleSystem;
}

namespace loomline {

class LevelController;

class ContactEffects : public loom::Component {
public:
    static inline loom::PerContext<ContactEffects*> Instance;

    // Scene data.
    std::vector<loom::Ref<loom::ParticleSystem>> yarnBursts;     // tinted with the ball's colour
    std::vector<loom::Ref<loom::ParticleSystem>> diamondBursts;
    loom::Vector3 burstOffset{0, 0.3f, 0.2f};  // world units from where the pick-up met her
    float hitShakeSeconds = 0.22f;
    float hitShakeStrength = 0.18f;             // world units
    int hitShakeVibrato = 24;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnBallOfRopeCollected(loom::Color newColor);
    void OnDiamondAmountChanged(int amount);
    void OnObstacleHit();

private:
    void Fire(loom::ParticleSystem* burst) const;
    loom::ParticleSystem* Next(std::vector<loom::Ref<loom::ParticleSystem>>& pool, std::size_t& next);

    loom::Ref<LevelController> hub_;
    std::size_t nextYarn_ = 0, nextDiamond_ = 0;
    int diamonds_ = 0;  // the run's count as last announced
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

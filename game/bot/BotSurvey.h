// BotSurvey: what the bot sees of the level in play — the props by what they mean to a player
// (obstacles, yarn, diamonds, fail zones, ground and stairs, colour-door gates), where they are now and
// how fast they move. It looks at the level as a player looks at the screen: it reads where things are
// and which door shows the correct colour, and never calls into the game.
//
// The survey is rebuilt when a new level template is in place; every frame it refreshes the props'
// boxes. The lists keep their storage from level to level, so a steady frame allocates nothing.
#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace loom {
class Collider;
}

namespace loomline {

class BotRandom;
class DoorsController;

enum class BotPropKind { Obstacle, Yarn, Diamond, Fail, Ground };

struct BotProp {
    BotPropKind kind = BotPropKind::Ground;
    loom::Ref<loom::Collider> collider;
    loom::Bounds bounds;         // world box, this frame
    // An obstacle moves with the object it hangs on (a spinner's hub, a pendulum's pivot, a slider):
    // where that object is and how it moves and turns, to carry the obstacle on in thought.
    loom::Ref<loom::Transform> mover;
    loom::Vector3 moverPosition;
    loom::Quaternion moverRotation;
    loom::Vector3 velocity;      // of the mover, units per second
    loom::Vector3 spinAxis;      // it turns about this world axis,
    float spinSpeed = 0;         // at this many degrees per second
    bool noticed = true;         // a careless bot overlooks some hazards
    bool stair = false;          // ground that is climbed: it counts however high it rises ahead
};

struct BotGate {
    loom::Ref<DoorsController> gate;
    float z = 0;                 // where the doors stand along the track
    float divide = 0;            // world x between the two doors
    bool seen = false;           // the colours have been looked at
    bool aimLeft = false;        // the side the bot goes for (the correct one, unless it errs)
    bool erred = false;          // decided on the wrong side on purpose
};

class BotSurvey {
public:
    // Surveys the template under `level` (the environment holder's clone). noticeChance: how likely a
    // hazard is noticed; wrongDoorChance: how likely the bot heads for the wrong door.
    void Update(loom::GameObject* level, float dt, BotRandom& random, float noticeChance, float wrongDoorChance);

    const std::vector<BotProp>& props() const { return props_; }
    const std::vector<BotGate>& gates() const { return gates_; }

private:
    void Rebuild(loom::GameObject* level, BotRandom& random, float noticeChance);
    void Refresh(float dt);
    void LookAtGates(BotRandom& random, float wrongDoorChance);

    loom::Ref<loom::GameObject> level_;
    std::vector<loom::Collider*> colliders_;
    std::vector<DoorsController*> doors_;
    std::vector<BotProp> props_;
    std::vector<BotGate> gates_;
    loom::MaterialPropertyBlock block_;  // reused for reading door colours
};

}  // namespace loomline

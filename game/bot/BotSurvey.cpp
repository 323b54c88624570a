// BotSurvey: sorting a level's colliders into what they mean, and reading the door colours.
#include "game/bot/BotSurvey.h"

#include "game/bot/BotRandom.h"
#include "game/dress/DoorsController.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Collider.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace loomline {

namespace {

// Sorts a level's colliders into props and its colour doors into gates, then keeps both lists
// current. Update drives it in a fixed order: rebuild when the level object has changed, refresh
// boxes and obstacle motion, then read the colours of gates not yet seen. Chance enters only
// through the BotRandom passed in, one draw per hazard at rebuild and one per gate when its paint
// is first read, so both decisions hold until the next rebuild.
bool KindOf(const loom::Collider& c, int stairLayer, BotPropKind& kind) {
    const loom::GameObject* go = c.gameObject();
    if (go->CompareTag(PlayerController::obstacleName)) kind = BotPropKind::Obstacle;
    else if (go->CompareTag(PlayerController::ropeCollectibleName)) kind = BotPropKind::Yarn;
    else if (go->CompareTag(PlayerController::diamondName)) kind = BotPropKind::Diamond;
    else if (go->CompareTag(PlayerController::failName)) kind = BotPropKind::Fail;
    else if (go->CompareTag(PlayerController::onGroundTagName) || (stairLayer >= 0 && go->layer() == stairLayer))
        kind = BotPropKind::Ground;
    else return false;
    return true;
}

bool IsHazard(BotPropKind k) { return k == BotPropKind::Obstacle || k == BotPropKind::Fail; }

// Colours count as the same when they are this close (channels 0..1).
bool SameColour(loom::Color a, loom::Color b) {
    // Squared distance, so one channel may differ by about 0.03: 0.03 alone gives 0.0009 and
    // matches, while 0.02 in all three gives 0.0012 and does not.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db < 1e-3f;
}

}  // namespace

// A rebuilt prop already holds this frame's mover position, so the Refresh that follows gives it a
// velocity of zero instead of a jump from the origin.
void BotSurvey::Update(loom::GameObject* level, float dt, BotRandom& random, float noticeChance, float wrongDoorChance) {
    if (level != level_.get()) Rebuild(level, random, noticeChance);
    Refresh(dt);
    LookAtGates(random, wrongDoorChance);
}

void BotSurvey::Rebuild(loom::GameObject* level, BotRandom& random, float noticeChance) {
    level_ = level;
    props_.clear();
    gates_.clear();
    // With no level both lists stay empty, and the later steps of Update loop over nothing.
    if (!level) return;
    colliders_.clear();
    level->GetComponentsInChildren(colliders_, true);
    const int stairLayer = loom::LayerMask::NameToLayer("StairClimb");
    for (loom::Collider* c : colliders_) {
        BotProp p;
        if (!KindOf(*c, stairLayer, p.kind)) continue;
        p.collider = c;
        p.bounds = c->bounds();
        loom::Transform* t = c->transform();
        // A collider without a parent serves as its own mover.
        p.mover = t->parent() ? t->parent() : t;
        p.moverPosition = p.mover->position();
        p.moverRotation = p.mover->rotation();
        // The short circuit means yarn, diamonds and ground are noticed without using up a draw.
        // With noticeChance 0.9, a draw of 0.95 leaves the hazard overlooked.
        p.noticed = !IsHazard(p.kind) || random.Chance(noticeChance);
        p.stair = p.kind == BotPropKind::Ground && stairLayer >= 0 && c->gameObject()->layer() == stairLayer;
        props_.push_back(p);
    }
    doors_.clear();
    level->GetComponentsInChildren(doors_, true);
    for (DoorsController* d : doors_) {
        BotGate g;
        g.gate = d;
        g.z = d->transform()->position().z;
        // The fallback to 0 matches the one in DoorsController::OnTriggerEnter, so the bot and the
        // gate agree on the divide.
        g.divide = d->midTransform ? d->midTransform->position().x : 0.0f;
        gates_.push_back(g);
    }
}

void BotSurvey::Refresh(float dt) {
    for (BotProp& p : props_) {
        const loom::Collider* c = p.collider.get();
        if (!c || !c->gameObject()->activeInHierarchy()) {
            p.bounds.extents = {-1, -1, -1};  // gone: an empty box nothing overlaps
            p.velocity = {};
            continue;
        }
        // Read afresh each frame, so a prop that is switched on again gets its real box back.
        p.bounds = c->bounds();
        const loom::Transform* mover = p.mover.get();
        if (!mover || p.kind != BotPropKind::Obstacle) continue;
        const loom::Vector3 position = mover->position();
        const loom::Quaternion rotation = mover->rotation();
        // A frame with no elapsed time keeps the last velocity and spin, and avoids dividing by
        // zero.
        if (dt > 0) {
            p.velocity = (position - p.moverPosition) / dt;
            // The new rotation times the inverse of the old one is the turn made since the last
            // refresh, expressed about a world axis.
            float angle = 0;
            loom::Vector3 axis;
            (rotation * loom::Quaternion::Inverse(p.moverRotation)).ToAngleAxis(angle, axis);
            // Takes the short way round: a turn of 350 degrees becomes -10, which over 0.02 s is
            // -500 degrees per second.
            if (angle > 180) angle -= 360;
            p.spinAxis = axis;
            p.spinSpeed = angle / dt;
        }
        p.moverPosition = position;
        p.moverRotation = rotation;
    }
}

// A player sees which door wears the correct colour once its gate has been painted.
void BotSurvey::LookAtGates(BotRandom& random, float wrongDoorChance) {
    const LevelManager* manager = LevelManager::Instance;
    if (!manager) return;
    for (BotGate& g : gates_) {
        if (g.seen) continue;
        const DoorsController* d = g.gate.get();
        if (!d || d->leftDoorRenderers.empty() || !d->leftDoorRenderers[0]) continue;
        d->leftDoorRenderers[0]->GetPropertyBlock(block_);
        // Until DoorsController::PaintSide has set this colour the gate stays unseen and is tried
        // again on the next update.
        if (!block_.HasColor("_Color")) continue;
        const bool leftCorrect = SameColour(block_.GetColor("_Color"), manager->correctDoorColor);
        g.seen = true;
        g.erred = random.Chance(wrongDoorChance);
        // Erring flips the side: left correct without an error gives left, left correct with an
        // error gives right, right correct with an error gives left.
        g.aimLeft = leftCorrect != g.erred;
    }
}

}  // namespace loomline

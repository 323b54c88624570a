// BotBrain: scoring steering positions against the track ahead.
#include "game/bot/BotBrain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/bot/BotSurvey.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/math/Mathf.h"

namespace loomline {

using loom::Mathf;

namespace {

constexpr float kHalfWidth = 0.3f;       // the character's contact box, half its width
constexpr float kMargin = 0.35f;         // how close the bot dares to pass a hazard or an edge
constexpr float kNearMargin = 0.08f;     // and an obstacle it follows closely
constexpr float kBodyHeight = 1.8f;
constexpr float kHorizonSeconds = 3.0f;  // how far ahead it looks, in time at the current speed
constexpr float kMinHorizon = 5.0f;
constexpr float kDropDepth = 12.0f;      // ground this far below still catches a fall
constexpr float kPredictSeconds = 1.0f;  // obstacles nearer than this are followed in their motion
constexpr float kSampleStep = 1.0f / 30; // how often, in seconds, it is looked at while passing
constexpr float kFeetToKnee = 0.15f;     // the lowest and highest points tested against an obstacle
constexpr float kFeetToHead = 1.65f;
// A solid lies within its reach of its centre, so a point further than reach + margin cannot touch it;
// the slack keeps rounding from ever passing over a touch the exact test would find.
constexpr float kRejectSlack = 1e-3f;

constexpr float kObstacleCost = 60;
constexpr float kDeadlyCost = 200;
constexpr float kWrongDoorCost = 40;
constexpr float kRightDoorGain = 10;
constexpr float kYarnGain = 4;
constexpr float kDiamondGain = 3;
constexpr float kTravelCost = 0.4f;
constexpr float kCentreCost = 0.05f;

// Nearer things matter more.
float Urgency(float seconds) { return 1.0f / (1.0f + std::fmax(0.0f, seconds)); }

bool Overlaps(float x, float reach, float min, float max) { return x + reach > min && x - reach < max; }

}  // namespace

float BotBrain::CandidateX(int i, float maxXMove) const {
    return -maxXMove + 2.0f * maxXMove * static_cast<float>(i) / static_cast<float>(kCandidates - 1);
}

float BotBrain::ChooseTarget(const BotView& view, const BotSurvey& survey) {
    for (int i = 0; i < kCandidates; ++i) {
        const float x = CandidateX(i, view.maxXMove);
        cost_[i] = kTravelCost * std::fabs(x - view.position.x) + kCentreCost * x * x;
    }
    ScoreProps(view, survey);
    ScoreDrops(view, survey);
    ScoreGates(view, survey);
    int best = 0;
    for (int i = 1; i < kCandidates; ++i)
        if (cost_[i] < cost_[best]) best = i;
    return CandidateX(best, view.maxXMove);
}

// Obstacles where they will be when the character gets there; yarn and diamonds within reach.
void BotBrain::ScoreProps(const BotView& view, const BotSurvey& survey) {
    const float speed = std::fmax(view.speed, 0.5f);
    const float horizon = std::fmax(kMinHorizon, speed * kHorizonSeconds);
    const loom::Vector3 at = view.position;
    for (const BotProp& p : survey.props()) {
        if (!p.noticed || p.bounds.extents.x < 0) continue;
        const loom::Vector3 mn = p.bounds.min(), mx = p.bounds.max();
        if (mx.z < at.z - kHalfWidth || mn.z > at.z + horizon) continue;
        const float seconds = (mn.z - at.z) / speed;
        const float weight = Urgency(seconds);
        switch (p.kind) {
            case BotPropKind::Obstacle: ScoreObstacle(view, p, seconds, weight); break;
            case BotPropKind::Yarn:
            case BotPropKind::Diamond: {
                if (mn.y > at.y + 2.5f || mx.y < at.y - 4.0f) continue;
                const float gain = p.kind == BotPropKind::Yarn ? kYarnGain : kDiamondGain;
                for (int i = 0; i < kCandidates; ++i)
                    if (Overlaps(CandidateX(i, view.maxXMove), kHalfWidth, mn.x, mx.x)) cost_[i] -= gain * weight;
                break;
            }
            default: break;
        }
    }
}

// Near obstacles are followed where they will be while the character passes them, carried on by their
// mover's motion as it is now; far ones count by the box they fill now, less strongly.
void BotBrain::ScoreObstacle(const BotView& view, const BotProp& p, float seconds, float weight) {
    const loom::Vector3 at = view.position;
    const loom::Collider* c = p.collider.get();
    if (!c) return;
    const loom::ColliderShape now = c->worldShape();
    const float reach = Reach(now);
    const float speed = std::fmax(view.speed, 0.5f);
    // The stretch of time in which the character is level with anywhere the obstacle can reach.
    const float enter = std::fmax(0.0f, (now.position.z - reach - kHalfWidth - at.z) / speed);
    const float leave = std::fmin(kPredictSeconds, (now.position.z + reach + kHalfWidth - at.z) / speed);
    if (enter > kPredictSeconds || seconds > kPredictSeconds) {
        const loom::Vector3 mn = p.bounds.min(), mx = p.bounds.max();
        if (mx.y < at.y - 0.2f || mn.y > at.y + kBodyHeight) return;
        for (int i = 0; i < kCandidates; ++i)
            if (Overlaps(CandidateX(i, view.maxXMove), kHalfWidth + kMargin, mn.x, mx.x))
                cost_[i] += kObstacleCost * 0.3f * weight;
        return;
    }
    const int samples = std::max(1, static_cast<int>((leave - enter) / kSampleStep) + 1);
    // Sample by sample: the obstacle's pose at a time is the same for every candidate, so it is worked
    // out once, and a candidate the obstacle cannot reach from where it is then is passed over before
    // the exact test. A candidate counts its earliest hit only, as the samples come in time order.
    std::array<bool, kCandidates> hit{};
    const float near = kHalfWidth + kNearMargin + kRejectSlack;
    for (int s = 0; s <= samples; ++s) {
        const float t = enter + (leave - enter) * static_cast<float>(s) / static_cast<float>(samples);
        const loom::ColliderShape then = PoseAt(now, p, t);
        const float z = at.z + speed * t;
        if (std::fabs(z - then.position.z) > reach + near) continue;
        if (at.y + kFeetToHead + 0.45f + kRejectSlack < then.position.y - reach ||
            at.y + kFeetToKnee - 0.45f - kRejectSlack > then.position.y + reach)
            continue;
        // Tighter than the reach for a long box: the solid lies inside its bounds, so a candidate further
        // than `near` from them across the track cannot touch it at any height.
        const loom::Bounds box = then.bounds();
        const loom::Vector3 lo = box.min(), hi = box.max();
        if (at.y + kFeetToHead + 0.45f + kRejectSlack < lo.y || at.y + kFeetToKnee - 0.45f - kRejectSlack > hi.y)
            continue;
        const float outZ = std::fmax(0.0f, std::fmax(lo.z - z, z - hi.z));
        if (outZ > near) continue;
        for (int i = 0; i < kCandidates; ++i) {
            if (hit[i]) continue;
            const float x = CandidateX(i, view.maxXMove);
            if (std::fabs(x - then.position.x) > reach + near) continue;
            const float outX = std::fmax(0.0f, std::fmax(lo.x - x, x - hi.x));
            if (outX * outX + outZ * outZ > near * near) continue;
            if (Touches(then, {x, at.y, z})) {
                hit[i] = true;
                cost_[i] += kObstacleCost * Urgency(t);
            }
        }
    }
}

// How far from its centre the solid reaches.
float BotBrain::Reach(const loom::ColliderShape& s) {
    switch (s.kind) {
        case loom::ColliderKind::Box: return s.halfExtents.magnitude();
        case loom::ColliderKind::Sphere: return s.radius;
        case loom::ColliderKind::Capsule: return s.radius + s.halfSegment;
    }
    return s.radius;
}

// The obstacle's solid carried on by its mover's motion for t seconds.
loom::ColliderShape BotBrain::PoseAt(const loom::ColliderShape& now, const BotProp& p, float t) {
    loom::ColliderShape then = now;
    const loom::Quaternion turn = p.spinSpeed != 0 ? loom::Quaternion::AngleAxis(p.spinSpeed * t, p.spinAxis)
                                                   : loom::Quaternion::identity();
    then.position = p.moverPosition + p.velocity * t + turn * (now.position - p.moverPosition);
    then.rotation = turn * now.rotation;
    return then;
}

// Whether the solid touches the character standing at `at`: tested at its knees, waist and head.
bool BotBrain::Touches(const loom::ColliderShape& then, loom::Vector3 at) {
    for (float h : {kFeetToKnee, 0.9f, kFeetToHead}) {
        const loom::Vector3 point{at.x, at.y + h, at.z};
        const loom::Vector3 q = then.ClosestPoint(point);
        const float dx = q.x - point.x, dz = q.z - point.z, dy = q.y - point.y;
        const float near = kHalfWidth + kNearMargin;
        if (dx * dx + dz * dz < near * near && std::fabs(dy) < 0.45f) return true;
    }
    return false;
}

// Where the track ahead has no ground under a steering position but a fail zone below it, going
// there ends the run: those positions are avoided.
void BotBrain::ScoreDrops(const BotView& view, const BotSurvey& survey) {
    const float speed = std::fmax(view.speed, 0.5f);
    const float horizon = std::fmax(kMinHorizon, speed * kHorizonSeconds);
    bool failAhead = false;
    for (const BotProp& p : survey.props())
        failAhead |= p.kind == BotPropKind::Fail && p.noticed && p.bounds.max().z > view.position.z &&
                     p.bounds.min().z < view.position.z + horizon;
    if (!failAhead) return;
    for (float dz = 0.5f; dz <= horizon; dz += 1.0f) {
        const float z = view.position.z + dz;
        // Only where a fail zone lies across the track can a steering position be deadly: the ground
        // under each of them is looked for there alone.
        if (!FailZoneAcross(survey, z, view.position.y)) continue;
        const float weight = Urgency(dz / speed);
        for (int i = 0; i < kCandidates; ++i) {
            const float x = CandidateX(i, view.maxXMove);
            if (!Supported(survey, x, z, view.position.y) && OverFailZone(survey, x, z, view.position.y))
                cost_[i] += kDeadlyCost * weight;
        }
    }
    ScoreCrossings(view, survey);
}

// The character steers straight across: a steering position beyond a gap in the ground it stands on
// (lanes side by side over a fail zone) is reached only through the gap.
void BotBrain::ScoreCrossings(const BotView& view, const BotSurvey& survey) {
    const float z = view.position.z + kHalfWidth;
    if (!FailZoneAcross(survey, z, view.position.y)) return;  // nothing to cross into
    int at = 0;
    for (int i = 1; i < kCandidates; ++i)
        if (std::fabs(CandidateX(i, view.maxXMove) - view.position.x) <
            std::fabs(CandidateX(at, view.maxXMove) - view.position.x))
            at = i;
    for (int direction : {-1, 1}) {
        bool blocked = false;
        for (int i = at + direction; i >= 0 && i < kCandidates; i += direction) {
            const float x = CandidateX(i, view.maxXMove);
            blocked = blocked || (!Supported(survey, x, z, view.position.y) && OverFailZone(survey, x, z, view.position.y));
            if (blocked) cost_[i] += kDeadlyCost;
        }
    }
}

bool BotBrain::GroundBelow(const BotView& view, const BotSurvey& survey, float depth) const {
    for (const BotProp& p : survey.props()) {
        if (p.kind != BotPropKind::Ground || p.bounds.extents.x < 0) continue;
        const loom::Vector3 mn = p.bounds.min(), mx = p.bounds.max();
        const float x = view.position.x, z = view.position.z;
        if (x < mn.x || x > mx.x || z + 4 * kHalfWidth < mn.z || z > mx.z + 2.0f) continue;
        // Lower ground; the ground just left does not count.
        if (mx.y < view.position.y - 0.3f && mx.y >= view.position.y - depth) return true;
    }
    return false;
}

bool BotBrain::Supported(const BotSurvey& survey, float x, float z, float y) const {
    for (const BotProp& p : survey.props()) {
        if (p.kind != BotPropKind::Ground || p.bounds.extents.x < 0) continue;
        const loom::Vector3 mn = p.bounds.min(), mx = p.bounds.max();
        if (z < mn.z || z > mx.z) continue;
        if ((mx.y > y + 0.6f && !p.stair) || mx.y < y - kDropDepth) continue;
        // The whole contact box, with a margin, over the ground.
        if (x - kHalfWidth - kMargin * 0.5f >= mn.x && x + kHalfWidth + kMargin * 0.5f <= mx.x) return true;
    }
    return false;
}

bool BotBrain::OverFailZone(const BotSurvey& survey, float x, float z, float y) const {
    for (const BotProp& p : survey.props()) {
        if (p.kind != BotPropKind::Fail || !p.noticed || p.bounds.extents.x < 0) continue;
        const loom::Vector3 mn = p.bounds.min(), mx = p.bounds.max();
        if (z >= mn.z && z <= mx.z && x >= mn.x && x <= mx.x && mx.y <= y + 0.5f) return true;
    }
    return false;
}

bool BotBrain::FailZoneAcross(const BotSurvey& survey, float z, float y) const {
    for (const BotProp& p : survey.props()) {
        if (p.kind != BotPropKind::Fail || !p.noticed || p.bounds.extents.x < 0) continue;
        const loom::Vector3 mn = p.bounds.min(), mx = p.bounds.max();
        if (z >= mn.z && z <= mx.z && mx.y <= y + 0.5f) return true;
    }
    return false;
}

// The chosen door: well inside its side; the other side, and the divide itself, to be avoided.
void BotBrain::ScoreGates(const BotView& view, const BotSurvey& survey) {
    const float speed = std::fmax(view.speed, 0.5f);
    const float horizon = std::fmax(kMinHorizon, speed * kHorizonSeconds) * 1.5f;
    for (const BotGate& g : survey.gates()) {
        if (!g.seen || !g.gate || g.z < view.position.z - 0.5f || g.z > view.position.z + horizon) continue;
        const float weight = Urgency((g.z - view.position.z) / speed);
        for (int i = 0; i < kCandidates; ++i) {
            const float x = CandidateX(i, view.maxXMove);
            const float side = g.aimLeft ? g.divide - x : x - g.divide;  // positive on the chosen side
            if (side > kHalfWidth + kMargin) cost_[i] -= kRightDoorGain * weight;
            else cost_[i] += kWrongDoorCost * weight;
        }
    }
}

}  // namespace loomline

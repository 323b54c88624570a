// TrackWalker: a frame-by-frame walk of the character through a template's volumes.
#include "game/level/validator/TrackWalker.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace loomline {

namespace {
// The walk advances in steps of this length. At the default 12 units per second on stairs a step
// moves 0.2 units, less than the 0.7 depth of the contact box, so thin volumes are not jumped
// over.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongest = 300.0f;     // seconds: a walk that takes longer has lost its way
constexpr float kPenetration = 1e-3f;  // boxes that only touch do not overlap
// With the default range of 4.9 this gives 15 lanes, from -4.9 to 4.9 with 0 in the middle.
constexpr float kLaneStep = 0.7f;

bool Overlap(const loom::Bounds& a, const loom::Bounds& b) {
    const loom::Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    return amin.x < bmax.x - kPenetration && amax.x > bmin.x + kPenetration && amin.y < bmax.y - kPenetration &&
           amax.y > bmin.y + kPenetration && amin.z < bmax.z - kPenetration && amax.z > bmin.z + kPenetration;
}

// Walks the tree parent first, then children in order. A volume's place in the list matters later:
// Touch handles contacts in that order, and the slice index stores these positions.
void CollectFrom(const loom::GameObject& go, const loom::GameObject* endMarker, int stairLayer,
                 std::vector<TrackWalker::Volume>& out) {
    std::vector<loom::Collider*> colliders;
    go.GetComponents(colliders);
    for (loom::Collider* c : colliders) {
        using K = TrackWalker::Kind;
        // The first match wins, so the end marker counts as End whatever its tag, and a tagged
        // object on the stair layer keeps the kind of its tag. Colliders that match nothing are
        // left out of the walk.
        K kind;
        if (&go == endMarker) kind = K::End;
        else if (go.CompareTag(PlayerController::platformFallTagName)) kind = K::Fall;
        else if (go.CompareTag(PlayerController::onGroundTagName)) kind = K::Ground;
        else if (go.CompareTag(PlayerController::failName)) kind = K::Fail;
        else if (go.layer() == stairLayer && !c->isTrigger) kind = K::Stair;
        else continue;
        out.push_back({c->bounds(), kind, &go});
    }
    for (loom::Transform* child : go.transform()->children()) CollectFrom(*child->gameObject(), endMarker, stairLayer, out);
}
}  // namespace

struct TrackWalker::State {
    float x = 0, y = 0, z = 0;
    float vy = 0;
    float speed = 0;
    float time = 0;
    bool falling = false;
    bool gliding = false;
    bool onStairs = false;
    bool inFallZone = false;
    bool steer = false;  // a run steers at drops; a single fall keeps its lane
    // Set on each landing, on ground or stairs. It is compared by object, so several colliders of
    // one object count as the same ground.
    const loom::GameObject* lastGround = nullptr;
    std::vector<std::uint32_t> inside;  // the volumes the box overlaps, sorted
    std::vector<std::uint32_t> near, seen, next;  // scratch for Touch
    Result result;
    bool over = false;
};

TrackWalker::TrackWalker(std::vector<Volume> volumes, CharacterModel model)
    : volumes_(std::move(volumes)), model_(model) {
    BuildIndex();
}

// Slices a unit long, or longer for a track so long that a slice per unit would be too many; a volume
// with no finite extent along z goes into every slice.
void TrackWalker::BuildIndex() {
    constexpr std::size_t kMaxSlices = 1 << 16;
    float lo = 0, hi = 0;
    bool any = false;
    for (const Volume& v : volumes_) {
        const float a = v.box.min().z, b = v.box.max().z;
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    }
    // Worked out in double. A span of 100 gives 101 slices of length 1; a span of 131072 gives
    // slices of length 2.
    const double span = static_cast<double>(hi) - lo;
    sliceStart_ = lo;
    sliceLength_ = static_cast<float>(std::max(1.0, span / kMaxSlices));
    // The extra slice holds a volume that ends exactly at the far end. It also leaves one slice
    // when there are no volumes, so size() - 1 cannot wrap below zero here or in Near.
    slices_.assign(static_cast<std::size_t>(span / sliceLength_) + 1, {});
    for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
        const float a = volumes_[i].box.min().z, b = volumes_[i].box.max().z;
        const bool finite = std::isfinite(a) && std::isfinite(b);
        std::size_t first = 0, last = slices_.size() - 1;
        if (finite) {
            // With the track starting at -3 and unit slices, a volume from z = -1.5 to 2.2 goes
            // into slices 1 to 5. Volumes are added by rising index, which keeps every slice
            // sorted, as the set_union in Near needs.
            first = std::min(last, static_cast<std::size_t>(std::max(0.0, (static_cast<double>(a) - lo) / sliceLength_)));
            last = std::min(last, static_cast<std::size_t>(std::max(0.0, (static_cast<double>(b) - lo) / sliceLength_)));
        }
        for (std::size_t k = first; k <= last; ++k) slices_[k].push_back(i);
    }
}

// zFrom must not be greater than zTo. The result is a superset chosen by slice alone, so callers
// still test the boxes themselves.
void TrackWalker::Near(float zFrom, float zTo, std::vector<std::uint32_t>& out) const {
    out.clear();
    const std::size_t last = slices_.size() - 1;
    // Positions beyond either end of the track use the end slice. The value is limited before the
    // cast, because converting a double too large for size_t is undefined.
    auto slice = [&](float z) {
        const double at = (static_cast<double>(z) - sliceStart_) / sliceLength_;
        return at >= 0 ? std::min(last, static_cast<std::size_t>(std::min(at, static_cast<double>(last)))) : std::size_t{0};
    };
    const std::size_t first = slice(zFrom), final = slice(zTo);
    // Each slice is in volume order; a box (the character's) spans one or two, whose union keeps that
    // order without sorting volumes that lie in both.
    if (final - first == 1) {
        std::set_union(slices_[first].begin(), slices_[first].end(), slices_[final].begin(), slices_[final].end(),
                       std::back_inserter(out));
        return;
    }
    for (std::size_t k = first; k <= final; ++k) out.insert(out.end(), slices_[k].begin(), slices_[k].end());
    // A single slice is already sorted and free of duplicates. Over several, a long volume appears
    // once per slice and must be reduced to one entry.
    if (first != final) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
}

const loom::GameObject* TrackWalker::GroundAt(float x, float y, float z) const {
    std::vector<std::uint32_t> near;
    // The search is widened by the same half unit that the test below allows, so a ground ending
    // just short of z is still among the candidates. If several fit, the first in volume order is
    // returned.
    Near(z - 0.5f, z + 0.5f, near);
    for (std::uint32_t i : near) {
        const Volume& v = volumes_[i];
        if (v.kind == Kind::Ground && std::fabs(v.box.max().y - y) < 0.05f && x >= v.box.min().x &&
            x <= v.box.max().x && z >= v.box.min().z - 0.5f && z <= v.box.max().z + 0.5f)
            return v.object;
    }
    return nullptr;
}

std::vector<TrackWalker::Volume> TrackWalker::Collect(const loom::GameObject& root, const loom::GameObject* endMarker) {
    std::vector<Volume> out;
    CollectFrom(root, endMarker, loom::LayerMask::NameToLayer("StairClimb"), out);
    return out;
}

// The origin is at the feet, so the centre is raised by half the height. The defaults give a box
// 0.7 wide and deep and 1.8 high.
loom::Bounds TrackWalker::Box(const State& s) const {
    const float w = model_.halfWidth * 2.0f;
    return loom::Bounds(loom::Vector3(s.x, s.y + model_.height * 0.5f, s.z), loom::Vector3(w, model_.height, w));
}

// Follows one fall in a fixed lane. Because steer stays false, the first landing ends the walk and
// ChooseLane is never entered, which lets ChooseLane call this without recursion.
TrackWalker::Result TrackWalker::Fall(float x, float y, float z, const loom::GameObject* from, bool gliding,
                                      bool inFallZone) const {
    State s;
    s.x = x, s.y = y, s.z = z;
    s.speed = model_.forwardSpeed;
    s.falling = true;
    s.gliding = gliding;
    s.inFallZone = inFallZone;
    s.lastGround = from;
    const loom::Bounds box = Box(s);
    Near(box.min().z, box.max().z, s.near);
    // Volumes that already overlap at the start are recorded as entered, so they cause no entry
    // event. That is why the caller has to pass inFallZone instead of leaving Touch to discover
    // it.
    for (std::uint32_t i : s.near)
        if (Overlap(box, volumes_[i].box)) s.inside.push_back(i);
    while (Step(s, kFrame)) {
    }
    return s.result;
}

// Unlike Fall, this starts with no volume recorded as entered, so one that overlaps the starting
// box takes effect on the first step. Landings do not end a run; only the end marker, a fail zone
// or getting lost does.
TrackWalker::Result TrackWalker::Run(float x, float y, float z) const {
    State s;
    s.x = x, s.y = y, s.z = z;
    s.speed = model_.forwardSpeed;
    s.steer = true;
    while (Step(s, kFrame)) {
    }
    return s.result;
}

// Probe comes first so that this frame already moves at the stair or walking speed it sets, and
// Touch comes last to test the new position. While not falling, y changes only through the probe:
// a drop begins on entering a fall volume or on running out of stairs, not at the edge of a
// ground.
bool TrackWalker::Step(State& s, float dt) const {
    Probe(s);
    s.z += s.speed * dt;
    if (s.falling) {
        const float change = (s.gliding ? 1.0f : -1.0f) * model_.forwardAcceleration * dt;
        // std::clamp needs minForwardSpeedFalling to be no greater than forwardSpeed. At the
        // default acceleration the speed changes by 0.1 per frame, but the default limits are both
        // 2, so it stays at 2.
        s.speed = std::clamp(s.speed + change, model_.minForwardSpeedFalling, model_.forwardSpeed);
        const float cap = s.gliding ? model_.maxFallSpeedGliding : model_.maxFallSpeed;
        // Downward speeds are negative, so max is what limits them: -10.02 becomes -10. The first
        // frame of a drop gives vy = -0.033 with the default gravity.
        s.vy = std::max(s.vy + model_.gravity * dt, cap);
        s.y += s.vy * dt;
    }
    s.time += dt;
    Touch(s);
    // Checked after Touch, so an ending found in this frame is kept and not replaced by Lost.
    if (!s.over && (s.time > kLongest || s.y < -1000.0f)) {
        s.result = {Outcome::Lost, s.time, s.x, s.y, s.z, nullptr};
        s.over = true;
    }
    return !s.over;
}

// The stair probe: a short ray down from above the feet, against stair surfaces only.
void TrackWalker::Probe(State& s) const {
    const float origin = s.y + model_.probeAbove;
    const Volume* hit = nullptr;
    Near(s.z, s.z, s.near);
    for (std::uint32_t i : s.near) {
        const Volume& v = volumes_[i];
        if (v.kind != Kind::Stair) continue;
        const loom::Vector3 mn = v.box.min(), mx = v.box.max();
        if (s.x < mn.x || s.x > mx.x || s.z < mn.z || s.z > mx.z) continue;
        // With the defaults and feet at y = 2, the ray accepts tops from 1.7 up to just below 3.
        // The highest one wins, so on overlapping steps the character stands on the upper one.
        if (mx.y >= origin || mx.y < origin - model_.probeLength) continue;
        if (!hit || mx.y > hit->box.max().y) hit = &v;
    }
    if (hit) {
        s.speed = model_.stairForwardSpeed;
        s.onStairs = true;
        s.y = hit->box.max().y;
        if (s.falling && hit->object != s.lastGround) {
            s.falling = false;
            s.gliding = false;
            s.vy = 0;
            s.lastGround = hit->object;
            // Step still moves and calls Touch after this, but Touch handles no contacts once over
            // is set, so the result stands.
            if (!s.steer) s.result = {Outcome::Landed, s.time, s.x, s.y, s.z, hit->object}, s.over = true;
        }
    } else if (s.onStairs) {
        // The first miss after a stair contact. The flag makes this happen once per flight of
        // stairs, and vy is cleared before ChooseLane because its trial falls also start with
        // none.
        s.onStairs = false;
        s.speed = model_.forwardSpeed;
        if (!s.falling) {
            s.falling = true;
            s.vy = 0;
            if (s.steer) ChooseLane(s);
        }
    }
}

// Trigger entries and exits, in the order the character's contacts handle them (the volumes' order).
// Only the volumes near the box, and those it was inside, can change.
void TrackWalker::Touch(State& s) const {
    const loom::Bounds box = Box(s);
    Near(box.min().z, box.max().z, s.near);
    s.seen.clear();
    // Volumes from the last frame are included even when they are no longer near; otherwise their
    // exit would go unnoticed.
    std::set_union(s.near.begin(), s.near.end(), s.inside.begin(), s.inside.end(), std::back_inserter(s.seen));
    s.next.clear();
    // All three lists are in volume order, so one pass over them says which list holds each volume.
    std::size_t inNear = 0, inInside = 0;
    for (std::size_t k = 0; k < s.seen.size() && !s.over; ++k) {
        const std::uint32_t i = s.seen[k];
        const Volume& v = volumes_[i];
        while (inNear < s.near.size() && s.near[inNear] < i) ++inNear;
        while (inInside < s.inside.size() && s.inside[inInside] < i) ++inInside;
        const bool now = inNear < s.near.size() && s.near[inNear] == i && Overlap(box, v.box);
        const bool was = inInside < s.inside.size() && s.inside[inInside] == i;
        if (now) s.next.push_back(i);
        // Only a change counts. A ground entered while a fall volume hides it is not tried again
        // as long as the box stays inside it.
        if (now == was) continue;
        if (!now) {
            if (v.kind == Kind::Fall && s.inFallZone) s.inFallZone = false;
            continue;
        }
        switch (v.kind) {
            case Kind::End:
                s.result = {Outcome::Reached, s.time, s.x, s.y, s.z, v.object};
                s.over = true;
                break;
            case Kind::Fall:
                s.inFallZone = true;
                if (!s.falling) {
                    s.falling = true;
                    s.vy = 0;
                    if (s.steer) ChooseLane(s);
                }
                break;
            case Kind::Ground:
                // Order matters within one frame: if the box leaves a fall volume at index 3 and
                // enters a ground at index 5, the flag is already cleared and it lands. With the
                // indices swapped, the ground is ignored.
                if (!s.inFallZone && v.object != s.lastGround && s.falling) {
                    s.falling = false;
                    s.gliding = false;
                    s.vy = 0;
                    s.speed = model_.forwardSpeed;
                    s.lastGround = v.object;
                    s.y = v.box.max().y;
                    if (!s.steer) s.result = {Outcome::Landed, s.time, s.x, s.y, s.z, v.object}, s.over = true;
                }
                break;
            case Kind::Fail:
                s.result = {Outcome::Failed, s.time, s.x, s.y, s.z, v.object};
                s.over = true;
                break;
            case Kind::Stair:
                break;
        }
    }
    // Makes this frame's overlaps the "was" set of the next one, and reuses both buffers.
    s.inside.swap(s.next);
}

// At the start of a drop: keep the lane if it lands on ground, else the nearest lane that does; a glide
// only when no lane lands without one.
void TrackWalker::ChooseLane(State& s) const {
    // All lanes are tried without a glide first, so a distant lane that lands unaided is preferred
    // to gliding in the current one. If neither pass finds a landing, s keeps its lane and falls
    // on to whatever ends the walk.
    for (bool gliding : {false, true}) {
        float best = s.x;
        float bestDistance = 1e9f;
        // The small tolerance keeps the last lane in, since repeated float additions may end
        // slightly above maxXMove.
        for (float lane = -model_.maxXMove; lane <= model_.maxXMove + 1e-3f; lane += kLaneStep) {
            for (float x : {s.x, lane}) {
                const Result r = Fall(x, s.y, s.z, s.lastGround, gliding, s.inFallZone);
                if (r.outcome != Outcome::Landed && r.outcome != Outcome::Reached) continue;
                const float d = std::fabs(x - s.x);
                // The current lane has distance 0, so if it lands the search stops after the first
                // round. On a tie the lower x stays: from 0, with landings at -1.4 and 1.4, it
                // picks -1.4.
                if (d < bestDistance) bestDistance = d, best = x;
            }
            if (bestDistance == 0.0f) break;
        }
        if (bestDistance < 1e9f) {
            s.x = best;
            s.gliding = gliding;
            return;
        }
    }
}

}  // namespace loomline

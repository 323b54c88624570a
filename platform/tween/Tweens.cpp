// The tweening layer's runner: the pooled table of running tweens and how each kind advances.
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace loom {
namespace {

// Each shake draws from its own small generator, so a shake never disturbs the game's seeded draws.
uint32_t NextRandom(uint32_t& s) {
    // This is a xorshift step: a nonzero state never becomes zero, while a zero state would stay
    // zero forever. ShakePosition therefore seeds it with an odd number.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result is at
// least 0 and always below 1.
float RandomUnit(uint32_t& s) { return static_cast<float>(NextRandom(s) >> 8) * (1.0f / 16777216.0f); }
Vector3 RandomDirection(uint32_t& s) {
    for (;;) {
        const Vector3 v(RandomUnit(s) * 2 - 1, RandomUnit(s) * 2 - 1, RandomUnit(s) * 2 - 1);
        const float m = v.sqrMagnitude();
        // Points outside the unit ball are drawn again, so cube corners are not favoured; points
        // too near the centre are dropped because dividing by their tiny length would be unstable.
        if (m > 1e-4f && m <= 1.0f) return v / std::sqrt(m);
    }
}

}  // namespace

PerContext<Tweens::Table> Tweens::table_;

Tween Tweens::Start(Kind kind, Transform* target, float duration) {
    uint32_t index;
    if (!table_->free.empty()) {
        // A reused slot keeps its index, so only the generation tells its new tween from the old
        // one.
        index = table_->free.back();
        table_->free.pop_back();
    } else {
        index = static_cast<uint32_t>(table_->records.size());
        // Growing the vector may move every record, so no Record reference may be held across a
        // call to Start.
        table_->records.emplace_back();
    }
    Record& r = table_->records[index];
    const uint32_t generation = r.generation;
    // Resets everything the slot's last tween left behind, shake state and link included; the
    // generation is carried across so that old handles stay stale.
    r = Record{};
    r.generation = generation;
    r.alive = true;
    r.kind = kind;
    r.target = target;
    r.duration = duration > 0 ? duration : 0;
    table_->order.push_back(index);
    return Tween(index, generation);
}

Tween Tweens::Move(Transform* target, Vector3 endPosition, float duration) {
    Tween t = Start(Kind::Move, target, duration);
    table_->records[t.index_].to = endPosition;
    return t;
}

Tween Tweens::ScaleUniform(Transform* target, float endScale, float duration) {
    Tween t = Start(Kind::ScaleUniform, target, duration);
    table_->records[t.index_].to = Vector3(endScale, endScale, endScale);
    return t;
}

Tween Tweens::ShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    Tween t = Start(Kind::Shake, target, duration);
    Record& r = table_->records[t.index_];
    r.strength = strength;
    r.vibrato = std::max(1, vibrato);
    r.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    r.fadeOut = fadeOut;
    // Steps the table's seed for each shake, so shakes started in the same frame take different
    // paths.
    table_->shakeSeed = table_->shakeSeed * 1664525u + 1013904223u;
    r.rng = table_->shakeSeed | 1u;
    return t;
}

Tweens::Record* Tweens::Find(const Tween& t) {
    // Index 0 is the reserved slot, so a handle with that index finds nothing here, and the handle
    // operations then do nothing.
    if (t.index_ == 0 || t.index_ >= table_->records.size()) return nullptr;
    Record& r = table_->records[t.index_];
    return r.alive && r.generation == t.generation_ ? &r : nullptr;
}

bool Tweens::TargetAlive(const Record& r) {
    if (!r.target) return false;
    // A tween without a link depends on its target alone; a linked one also ends when the linked
    // object no longer resolves.
    return !r.hasLink || Object::Resolve(r.link) != nullptr;
}

void Tweens::Begin(Record& r) {
    r.started = true;
    Transform* t = r.target.get();
    switch (r.kind) {
        // The start value is read here, after the delay, so a tween continues from wherever the
        // object has got to by then.
        case Kind::Move: r.from = t->position(); break;
        case Kind::ScaleUniform: r.from = t->localScale(); break;
        case Kind::Shake: r.applied = Vector3::zero(); break;
    }
}

void Tweens::Apply(Record& r, float progress) {
    Transform* t = r.target.get();
    const float k = EaseValue(r.ease, progress);
    switch (r.kind) {
        // The last step writes the end point itself, so neither rounding nor the ease can leave
        // the object slightly off. Before that the blend is unclamped, which lets an ease
        // overshoot.
        case Kind::Move: t->setPosition(progress >= 1 ? r.to : Vector3::LerpUnclamped(r.from, r.to, k)); break;
        case Kind::ScaleUniform:
            t->setLocalScale(progress >= 1 ? r.to : Vector3::LerpUnclamped(r.from, r.to, k));
            break;
        // The shake gets the plain progress, not the eased value, so SetEase has no effect on it.
        case Kind::Shake: ApplyShake(r, progress); break;
    }
}

// Movement k of a shake runs from offset k to offset k + 1; the first and the last offsets are zero.
// Each offset points roughly back the way the previous one came, turned by up to `randomness` degrees.
void Tweens::NextShakeSegment(Record& r) {
    ++r.segment;
    r.segmentFrom = r.segmentTo;
    const int k = r.segment + 1;
    // The last movement ends at zero, which brings the object back. With a vibrato of 1 the first
    // movement is also the last, so nothing moves.
    if (k >= r.vibrato) {
        r.segmentTo = Vector3::zero();
        return;
    }
    if (r.segment == 0) {
        r.direction = RandomDirection(r.rng);
    } else {
        const Vector3 back = -r.direction;
        // The cross product is perpendicular to `back`, so turning about it changes the direction
        // by the full angle. It vanishes when the two are parallel, hence the fallbacks: up, then
        // right for when `back` is itself vertical.
        Vector3 axis = Vector3::Cross(back, RandomDirection(r.rng));
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(back, Vector3::up());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right();
        const float angle = r.randomness * RandomUnit(r.rng);
        r.direction = (Quaternion::AngleAxis(angle, axis) * back).normalized();
    }
    // With a vibrato of 4 the offsets 1, 2 and 3 get 0.75, 0.5 and 0.25 of the strength.
    const float fade = r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(r.vibrato) : 1.0f;
    r.segmentTo = r.direction * (r.strength * fade);
}

void Tweens::ApplyShake(Record& r, float progress) {
    Vector3 offset = Vector3::zero();
    if (progress < 1) {
        // The whole part picks the movement and the fraction the place within it: progress 0.6
        // with vibrato 4 gives 2.4, movement 2, 40% along. The loop below steps through skipped
        // movements too, since each one starts from the end and direction of the one before.
        const float scaled = progress * static_cast<float>(r.vibrato);
        const int k = std::min(r.vibrato - 1, static_cast<int>(scaled));
        while (r.segment < k) NextShakeSegment(r);
        offset = Vector3::LerpUnclamped(r.segmentFrom, r.segmentTo, scaled - static_cast<float>(k));
    }
    Transform* t = r.target.get();
    // Moves by the difference only: going from an applied offset of 0.2 to 0.5 adds 0.3. At
    // progress 1 the offset is zero, so this takes back whatever is still applied.
    t->setLocalPosition(t->localPosition() + (offset - r.applied));
    r.applied = offset;
}

bool Tweens::Advance(Record& r, double dt) {
    if (!TargetAlive(r)) return false;
    r.elapsed += dt;
    if (r.elapsed < r.delay) return true;
    if (!r.started) Begin(r);
    // Time beyond the delay counts towards the run: with delay 0.5 and duration 2, an elapsed 1.5
    // gives progress 0.5. A zero duration goes straight to 1, which also avoids dividing by zero.
    const double run = r.elapsed - r.delay;
    const float progress = r.duration > 0 ? static_cast<float>(std::min(1.0, run / r.duration)) : 1.0f;
    Apply(r, progress);
    return progress < 1;
}

void Tweens::Finish(uint32_t index, bool callback) {
    Record& r = table_->records[index];
    TweenCallback done = r.onComplete;
    const bool linkAlive = !r.hasLink || Object::Resolve(r.link) != nullptr;
    r.alive = false;
    // Handles go stale before the callback runs, so inside it the finished tween is already
    // inactive. The slot stays in `order` until Update's sweep or KillAll, and so cannot be reused
    // before then.
    ++r.generation;
    r.onComplete = TweenCallback{};
    if (callback && linkAlive) done();  // may start tweens: `r` may move, so it is not used after this
}

void Tweens::Update(double dt) {
    // Tweens started by callbacks below are appended past `count`: they first advance next frame.
    const std::size_t count = table_->order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t index = table_->order[i];
        Record& r = table_->records[index];
        if (!r.alive) continue;
        if (Advance(r, dt)) continue;
        Finish(index, TargetAlive(table_->records[index]));
    }
    // Drop finished entries from the start order and free their slots.
    std::size_t kept = 0;
    // Live entries slide down in place, keeping the start order: slots 3, 5, 7 with 5 finished
    // become 3, 7, and 5 goes to the free list. The sweep also covers entries that callbacks
    // added.
    for (std::size_t i = 0; i < table_->order.size(); ++i) {
        const uint32_t index = table_->order[i];
        Record& r = table_->records[index];
        if (r.alive) table_->order[kept++] = index;
        else {
            r.target = nullptr;
            table_->free.push_back(index);
        }
    }
    table_->order.resize(kept);
}

void Tweens::Kill(const Transform* target, bool complete) {
    // Walks by index and reads the size each round, because a completion callback may start tweens
    // and grow the list.
    for (std::size_t i = 0; i < table_->order.size(); ++i) {
        const uint32_t index = table_->order[i];
        Record& r = table_->records[index];
        if (!r.alive || r.target.get() != target) continue;
        Tween h(index, r.generation);
        if (complete) h.Complete();
        else h.Kill();
    }
}

void Tweens::KillAll() {
    for (uint32_t index : table_->order) {
        Record& r = table_->records[index];
        if (r.alive) {
            r.alive = false;
            // Tweens that had already ended got their new generation in Finish, so only live ones
            // are bumped here.
            ++r.generation;
        }
        r.target = nullptr;
        r.onComplete = TweenCallback{};
        table_->free.push_back(index);
    }
    table_->order.clear();
}

int Tweens::ActiveCount() {
    int n = 0;
    // Ended tweens stay in `order` until the next sweep, so its size alone would count too many.
    for (uint32_t index : table_->order) n += table_->records[index].alive ? 1 : 0;
    return n;
}

// The handle's operations.

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = Tweens::Find(*this)) r->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Tweens::Find(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* r = Tweens::Find(*this)) r->onComplete = callback;
    return *this;
}

Tween& Tween::SetLink(const Object* owner) {
    if (auto* r = Tweens::Find(*this)) {
        r->hasLink = owner != nullptr;
        r->link = owner ? owner->handle() : Handle{};
    }
    return *this;
}

bool Tween::IsActive() const { return Tweens::Find(*this) != nullptr && Tweens::TargetAlive(*Tweens::Find(*this)); }

void Tween::Complete() {
    Tweens::Record* r = Tweens::Find(*this);
    if (!r) return;
    // With the target or link gone there is nothing to move, so the record is closed without its
    // callback.
    if (!Tweens::TargetAlive(*r)) {
        Tweens::Finish(index_, false);
        return;
    }
    // A tween still waiting out its delay is begun first; completing it skips the rest of the
    // delay.
    if (!r->started) Tweens::Begin(*r);
    Tweens::Apply(*r, 1.0f);
    Tweens::Finish(index_, true);
}

void Tween::Kill() {
    if (Tweens::Find(*this)) Tweens::Finish(index_, false);
}

}  // namespace loom

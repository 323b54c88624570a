// ParticleSystem: states, emission over the cycle, spawning from the shape, ageing and moving.
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleShelf.h"

namespace loom {

namespace {
constexpr float kGravity = 9.81f;
constexpr double kMinDuration = 0.001;  // keeps a looping cycle from spinning in place
// Raised before each use, so the first system made gets Mix(1), the second Mix(2), and seeds
// follow creation order.
std::uint64_t gSystemsMade = 0;  // process-wide: templates' systems count too, as they always have

std::uint64_t Mix(std::uint64_t x) {  // splitmix64: neighbouring counters give unrelated seeds
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
}  // namespace

namespace {
// Each engine context's live systems, and the arrays of the ones that went.
struct Systems {
    InstanceList<ParticleSystem> live;
    ParticleShelf shelf;
};
PerContext<Systems> gSystems;
}  // namespace

InstanceList<ParticleSystem>& ParticleSystem::Instances() { return gSystems->live; }

// The generator is seeded once here. Play reseeds it only for a fixed seed, so a system with an
// automatic seed continues its sequence from one play to the next instead of repeating it.
ParticleSystem::ParticleSystem() : autoSeed_(Mix(++gSystemsMade)) {
    random_.Seed(autoSeed_);
    gSystems.in(context()).live.Add(this, listed_);
}

// Uses the component's own context, as the constructor does, so the system leaves the same list it
// joined and its array goes to that context's shelf.
ParticleSystem::~ParticleSystem() {
    Systems& systems = gSystems.in(context());
    systems.live.Remove(listed_);
    systems.shelf.Give(std::move(particles_));
}

// Runs f on this system first, then on the systems of each descendant, parents before children.
// Other systems on this same object are not visited. f must not add or remove children or
// components, because the walk is iterating over those lists.
template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    f(*this);
    // A system without a game object has no transform to walk from, so only the system itself is
    // handled.
    if (!withChildren || !gameObject()) return;
    // Depth first, without collecting into a list (Play and Stop are called every frame by some effects).
    struct Walk {
        static void Visit(Transform* t, F& fn) {
            for (Transform* child : t->children()) {
                for (const auto& c : child->gameObject()->components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
                Visit(child, fn);
            }
        }
    };
    Walk::Visit(transform(), f);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the count drops; the array stays in place for the next particles. A playing system that
    // no longer emits becomes stopped at its next Simulate.
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.count_ = 0; });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

// A paused system that was still emitting resumes and returns at the second line. One that had
// stopped emitting, paused or not, falls through and starts a new cycle, while its old particles
// live on because count_ is not reset.
void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) state_ = State::Playing;  // resumes where it was
    if (state_ == State::Playing && emitting_) return;
    // Reseeds only from the stopped state: a restart while old particles are still flying
    // continues the current sequence.
    if (state_ == State::Stopped && !useAutoRandomSeed) random_.Seed(randomSeed);
    Reserve();
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0;
    delayLeft_ = std::max(0.0f, main.startDelay);
    rateCarry_ = 0.0;
}

// The clear has to come before the count test, so that a cleared system is stopped at once. With
// live particles left the state stays as it is, and Simulate sets Stopped when the last one dies.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) count_ = 0;
    if (count_ == 0) state_ = State::Stopped;
}

// A system's array is in place from the moment it wakes (at a level's start), not from its first play
// in the middle of the run.
void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear); }

// Keeps the rule the other methods rely on: particles_ has maxParticles slots (none for a negative
// value) and the live ones fill the first count_ of them. Lowering the maximum from 1000 to 200
// with 350 alive keeps the first 200 and drops the rest.
void ParticleSystem::Reserve() {
    const auto capacity = static_cast<std::size_t>(std::max(0, main.maxParticles));
    if (particles_.size() == capacity) return;
    count_ = std::min(count_, static_cast<int>(capacity));  // the live ones that still fit stay
    ParticleShelf& shelf = gSystems.in(context()).shelf;
    std::vector<Particle> fresh = shelf.Take(capacity);
    std::copy_n(particles_.begin(), count_, fresh.begin());
    // The old array is given up only after the copy, since Give empties it.
    shelf.Give(std::move(particles_));
    particles_ = std::move(fresh);
}

void ParticleSystem::Simulate(float seconds) {
    if (state_ != State::Playing || seconds <= 0) return;
    // Picks up a maxParticles changed since the last step, before anything is spawned.
    if (particles_.size() != static_cast<std::size_t>(std::max(0, main.maxParticles))) Reserve();
    const double dt = static_cast<double>(seconds) * main.simulationSpeed;
    // Ageing comes before emission, so particles born in this step keep their full lifetime and
    // starting position until the next one. It also runs during the start delay.
    Age(static_cast<float>(dt));

    double left = dt;
    if (emitting_ && delayLeft_ > 0) {
        // Only the part of the step beyond the delay emits: with 0.25 s of delay left, a 0.5 s
        // step emits for 0.25 s.
        const double d = std::min(delayLeft_, left);
        delayLeft_ -= d;
        left -= d;
    }
    const double duration = std::max(static_cast<double>(main.duration), kMinDuration);
    // With a duration of 1, time_ at 0.75 and a step of 0.5, a looping system emits [0.75, 1),
    // wraps, then emits [0, 0.25). One long step can cover several cycles this way.
    while (emitting_ && left > 0) {
        if (time_ + left < duration) {  // the step ends inside the cycle
            EmitSegment(time_, time_ + left);
            time_ += left;
            break;
        }
        // The step reaches the end of the cycle: emit up to it, then wrap or finish. Each pass uses up
        // the whole rest of a cycle, so the loop ends even when rounding leaves crumbs behind.
        EmitSegment(time_, duration);
        left -= duration - time_;
        time_ = 0.0;
        if (!main.looping) {
            // The clock rests at the end of the cycle rather than at 0, and the remainder of the
            // step is not emitted.
            time_ = duration;
            emitting_ = false;
        }
    }
    if (!emitting_ && count_ == 0) state_ = State::Stopped;
}

// The segment is half open, so a burst lying exactly where two segments meet fires once, in the
// later one. A disabled module adds nothing to the carry either.
void ParticleSystem::EmitSegment(double from, double to) {
    if (!emission.enabled) return;
    // At a rate of 10 and steps of 1/60 s, each step adds about 0.167, so one particle appears
    // every sixth step.
    rateCarry_ += std::max(0.0f, emission.rateOverTime) * (to - from);
    // The small allowance absorbs rounding in the frame times (a rate never owes a millionth).
    const int steady = static_cast<int>(rateCarry_ + 1e-6);
    // The allowance can round up a carry just below a whole number, which would leave a tiny
    // negative remainder; the clamp removes it.
    rateCarry_ = std::max(0.0, rateCarry_ - steady);
    Emit(steady);

    for (const ParticleBurst& b : emission.bursts) {
        // Without a positive interval a burst fires once, whatever its cycles say.
        const bool repeats = b.repeatInterval > 0 && b.cycles != 1;
        const int last = b.cycles <= 0 ? INT32_MAX : b.cycles - 1;
        int k = 0;
        // Jumps to the first repeat not before the segment instead of counting from zero. For time
        // 0.5, interval 0.25 and from 1.1, 0.6 / 0.25 = 2.4 rounds up to k = 3, at t = 1.25. The
        // 1e-9 keeps rounding from skipping a repeat that falls exactly on from.
        if (repeats && from > b.time) k = static_cast<int>(std::ceil((from - b.time) / b.repeatInterval - 1e-9));
        for (; k <= last; ++k) {
            const double t = b.time + (repeats ? static_cast<double>(k) * b.repeatInterval : 0.0);
            if (t >= to) break;
            if (t >= from) Emit(b.count);
            if (!repeats) break;
        }
    }
}

// Particles beyond the free slots are dropped, not postponed: with 990 of 1000 alive, a burst of
// 30 makes 10. A count of zero or less makes none.
void ParticleSystem::Emit(int count) {
    const int room = static_cast<int>(particles_.size()) - count_;
    for (int i = 0; i < std::min(count, room); ++i) Spawn(particles_[static_cast<std::size_t>(count_++)]);
}

// The slot may hold a dead particle or another system's old data, so every field is written. The
// order of the random draws matters: changing it changes what a fixed seed replays.
void ParticleSystem::Spawn(Particle& p) {
    Vector3 pos, dir = Vector3::forward();
    if (shape.enabled) {
        switch (shape.shapeType) {
        case ParticleShapeType::Sphere: {
            pos = random_.insideUnitSphere() * shape.radius;
            // A point at the centre has no outward direction, so one is drawn at random; with
            // radius 0 this applies to every particle.
            dir = pos.sqrMagnitude() > 1e-12f ? pos.normalized() : random_.onUnitSphere();
            break;
        }
        case ParticleShapeType::Cone: {
            const Vector2 d = random_.insideUnitCircle();
            pos = Vector3(d.x, d.y, 0) * shape.radius;
            // Spread grows towards the rim: a particle at the rim leaves at `angle` from the axis.
            const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            dir = Vector3(d.x * spread, d.y * spread, 1).normalized();
            break;
        }
        case ParticleShapeType::Box: {
            const Vector3 s = shape.boxSize;
            pos = {random_.Range(-0.5f, 0.5f) * s.x, random_.Range(-0.5f, 0.5f) * s.y, random_.Range(-0.5f, 0.5f) * s.z};
            break;
        }
        }
        if (shape.randomDirectionAmount > 0)
            dir = Vector3::Lerp(dir, random_.onUnitSphere(), shape.randomDirectionAmount).normalized();
    }
    Vector3 vel = dir * (main.startSpeed * Vary(main.startSpeedRandomness));
    // World-space particles are converted once, at birth, so moving the object later does not
    // carry them along.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && gameObject()) {
        pos = transform()->TransformPoint(pos);
        vel = transform()->TransformDirection(vel);
    }
    p.position = pos;
    p.velocity = vel;
    p.color = main.startColor;
    if (!main.startColors.empty()) {
        const auto n = main.startColors.size();
        // The index is capped at the last colour in case the float product rounds up to n.
        p.color = main.startColors[std::min(n - 1, static_cast<std::size_t>(random_.value() * static_cast<float>(n)))];
    }
    p.startAlpha = p.color.a;
    p.size = main.startSize * Vary(main.startSizeRandomness);
    // One draw serves both fields, so a new particle starts with exactly its whole life remaining.
    p.startLifetime = p.remainingLifetime = main.startLifetime * Vary(main.startLifetimeRandomness);
}

// 1 − r·random, with r kept within [0, 1] so a value never turns negative.
float ParticleSystem::Vary(float randomness) {
    // No number is drawn here, so an unused randomness setting leaves the sequence untouched.
    // Otherwise 0.4 with a draw of 0.5 gives 0.8.
    if (randomness <= 0) return 1.0f;
    return 1.0f - Mathf::Clamp01(randomness) * random_.value();
}

void ParticleSystem::Age(float dt) {
    // The exponential makes the damping depend on elapsed time, not on how it is split into steps.
    const float keep = main.drag > 0 ? std::exp(-main.drag * dt) : 1.0f;
    const float fade = Mathf::Clamp01(main.fadeOut);
    Vector3 gravity = Vector3::down() * (kGravity * main.gravityModifier);
    // Local-space velocities are in object space, so world-down gravity is turned into that space
    // first.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && gameObject() && gravity != Vector3::zero())
        gravity = transform()->InverseTransformDirection(gravity);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            p = particles_[static_cast<std::size_t>(--count_)];  // the last one takes its place
            // i stays put, because the particle just moved into this slot has not been aged yet.
            // The array's order is therefore not kept.
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        // Uses the velocity just updated, so gravity and drag already affect this step's movement.
        p.position += p.velocity * dt;
        if (fade > 0) {
            // With a lifetime of 4 s and fadeOut 0.25, fading covers the last second, and at 0.5 s
            // left alpha is half its start value. Scaling startAlpha rather than the current alpha
            // keeps the fade from compounding each step.
            const float left = p.remainingLifetime / (fade * std::max(p.startLifetime, 1e-6f));
            p.color.a = p.startAlpha * std::min(1.0f, left);
        }
        ++i;
    }
}

}  // namespace loom

// The enumerators are repeated by hand, so one added to the enum must be added here too.
LOOM_ENUM(loom::ParticleSystemSimulationSpace, Local, World)
LOOM_ENUM(loom::ParticleShapeType, Sphere, Cone, Box)

LOOM_STRUCT(loom::ParticleBurst) {
    using loom::ParticleBurst;
    r.Field("time", &ParticleBurst::time);
    r.Field("count", &ParticleBurst::count);
    r.Field("cycles", &ParticleBurst::cycles);
    r.Field("repeatInterval", &ParticleBurst::repeatInterval);
}

LOOM_STRUCT(loom::ParticleMainModule) {
    using loom::ParticleMainModule;
    r.Field("duration", &ParticleMainModule::duration);
    r.Field("looping", &ParticleMainModule::looping);
    r.Field("startDelay", &ParticleMainModule::startDelay);
    r.Field("startLifetime", &ParticleMainModule::startLifetime);
    r.Field("startSpeed", &ParticleMainModule::startSpeed);
    r.Field("startSize", &ParticleMainModule::startSize);
    r.Field("startColor", &ParticleMainModule::startColor);
    r.Field("gravityModifier", &ParticleMainModule::gravityModifier);
    r.Field("simulationSpace", &ParticleMainModule::simulationSpace);
    r.Field("simulationSpeed", &ParticleMainModule::simulationSpeed);
    r.Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
    r.Field("playOnAwake", &ParticleMainModule::playOnAwake);
    r.Field("maxParticles", &ParticleMainModule::maxParticles);
    r.Field("startColors", &ParticleMainModule::startColors);
    r.Field("startSpeedRandomness", &ParticleMainModule::startSpeedRandomness);
    r.Field("startSizeRandomness", &ParticleMainModule::startSizeRandomness);
    r.Field("startLifetimeRandomness", &ParticleMainModule::startLifetimeRandomness);
    r.Field("drag", &ParticleMainModule::drag);
    r.Field("fadeOut", &ParticleMainModule::fadeOut);
}

LOOM_STRUCT(loom::ParticleEmissionModule) {
    using loom::ParticleEmissionModule;
    r.Field("enabled", &ParticleEmissionModule::enabled);
    r.Field("rateOverTime", &ParticleEmissionModule::rateOverTime);
    // The elements are ParticleBurst structs, whose own fields are registered above.
    r.Field("bursts", &ParticleEmissionModule::bursts);
}

LOOM_STRUCT(loom::ParticleShapeModule) {
    using loom::ParticleShapeModule;
    r.Field("enabled", &ParticleShapeModule::enabled);
    r.Field("shapeType", &ParticleShapeModule::shapeType);
    r.Field("radius", &ParticleShapeModule::radius);
    r.Field("angle", &ParticleShapeModule::angle);
    r.Field("boxSize", &ParticleShapeModule::boxSize);
    r.Field("randomDirectionAmount", &ParticleShapeModule::randomDirectionAmount);
}

LOOM_COMPONENT(loom::ParticleSystem) {
    using loom::ParticleSystem;
    // Only settings are registered. The state, clock, live particles and generator are runtime
    // values, set up by the constructor, Reserve and Play.
    r.Field("main", &ParticleSystem::main);
    r.Field("emission", &ParticleSystem::emission);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
    r.Field("randomSeed", &ParticleSystem::randomSeed);
}

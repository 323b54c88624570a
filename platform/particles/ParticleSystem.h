// ParticleSystem: an effect's particles as data and simulation (the GL side draws them). A system is
// stopped, playing or paused:
//   Play()  starts emitting (from the start of the cycle, after startDelay); on a system that plays and
//           emits already it changes nothing; on a paused one it resumes.
//   Stop()  stops emitting; the live particles fly on until they die, and the system counts as playing
//           until then (StopEmitting), or they vanish at once and it is stopped (StopEmittingAndClear).
//   Clear() removes the live particles and leaves the state alone.
// Play, Stop, Clear and Pause act on the systems of the object's descendants too unless withChildren is
// false (inactive descendants included). A non-looping system stops emitting after `duration`.
//
// The ParticleSystemUpdater advances every playing system in the animation phase of the frame. Storage
// for maxParticles is in place when the system wakes (and changes when maxParticles does), taken from
// the arrays systems destroyed earlier gave back (ParticleShelf), so steady frames allocate nothing and
// a level's new effects reuse the last level's arrays. Each system draws from its own seeded generator
// (see ParticleRandom).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleEmissionModule.h"
#include "platform/particles/ParticleMainModule.h"
#include "platform/particles/ParticleRandom.h"
#include "platform/particles/ParticleShapeModule.h"
#include "platform/render/InstanceList.h"

namespace loom {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Final: a renderer looks its system up in every visibility test, and a final class is matched by its exact
// type rather than by a dynamic_cast.
class ParticleSystem final : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isPaused() const { return state_ == State::Paused; }
    int particleCount() const { return count_; }
    // Seconds into the current emission cycle.
    float time() const { return static_cast<float>(time_); }
    std::span<const Particle> particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }

    // Advances the system by `seconds` of its own time (before simulationSpeed). The updater calls it.
    void Simulate(float seconds);

    void Awake() override;
    // Plays when enabled (playOnAwake); stops and clears when disabled.
    void OnEnable() override;
    void OnDisable() override;

    // Every system alive, in creation order.
    static const std::vector<ParticleSystem*>& All() { return Instances().items(); }

    // Data fields ("main", "emission", "shape", "useAutoRandomSeed", "randomSeed").
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    // With an automatic seed, systems get distinct seeds in the order they are created (deterministic
    // for a deterministic run); with a fixed seed, every Play from the stopped state replays the same
    // randomness.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

private:
    enum class State { Stopped, Playing, Paused };
    static InstanceList<ParticleSystem>& Instances();
    InstanceSlot listed_;

    template <typename F>
    void ForSelfAndChildren(bool withChildren, F f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Reserve();
    void Emit(int count);
    void EmitSegment(double from, double to);  // rate and bursts within [from, to) of the cycle
    void Spawn(Particle& p);
    void Age(float dt);
    float Vary(float randomness);

    State state_ = State::Stopped;
    bool emitting_ = false;
    // Kept in double: sixty frames of 1/60 s must add up to one second, so a rate of 60 makes 60.
    double time_ = 0.0;
    double delayLeft_ = 0.0;
    double rateCarry_ = 0.0;  // fraction of a particle owed by the steady rate
    std::vector<Particle> particles_;
    int count_ = 0;
    ParticleRandom random_;
    std::uint64_t autoSeed_ = 0;
};

}  // namespace loom

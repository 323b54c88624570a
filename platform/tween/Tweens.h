// Tweens: the tweening layer's runner. It owns every running tween in one pooled table and advances
// them once per frame, after the sequences and before LateUpdate (TweenSystem drives it from the frame
// loop). Starting a tween reuses a free record, so once the table has grown to the game's peak nothing
// is allocated; advancing never allocates.
//
// Kinds of tween, all on a Transform:
// - Move: world position to an end point over a duration (units: world units, seconds).
// - ScaleUniform: local scale to (s, s, s) over a duration.
// - ShakePosition: the local position jitters around where it was and comes back to it (a camera
//   shake). It moves the object by the change of its offset each frame instead of setting it outright,
//   so a follower that also moves the object keeps working during the shake.
// Tweens die with their target: a tween whose Transform was released is dropped without its callback.
// Tweens run in the order they were started; one started from a completion callback first advances in
// the next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace loom {

class Tweens {
public:
    static Tween Move(Transform* target, Vector3 endPosition, float duration);
    static Tween ScaleUniform(Transform* target, float endScale, float duration);
    // duration in seconds; strength: the largest offset in world units; vibrato: the number of shake
    // movements over the whole duration; randomness: how far, in degrees (0..180), each movement may
    // turn away from straight back; fadeOut: the movements shrink to nothing towards the end.
    static Tween ShakePosition(Transform* target, float duration, float strength, int vibrato,
                               float randomness, bool fadeOut);

    // Advances every running tween by dt seconds.
    static void Update(double dt);
    // Kills every tween on `target` (no callbacks); with complete, completes them instead.
    static void Kill(const Transform* target, bool complete = false);
    static void KillAll();
    static int ActiveCount();

private:
    friend class Tween;
    enum class Kind : uint8_t { Move, ScaleUniform, Shake };
    struct Record {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;  // its delay is over and its start value was read
        Kind kind = Kind::Move;
        Ease ease = Ease::Linear;
        Ref<Transform> target;
        Handle link;
        bool hasLink = false;
        float delay = 0, duration = 0;
        double elapsed = 0;  // summed in double so that 60 frames of 1/60 s make a whole second
        Vector3 from, to;
        TweenCallback onComplete;
        // Shake state: the current movement, its end offset, and the offset applied so far.
        float strength = 0, randomness = 0;
        int vibrato = 0, segment = -1;
        bool fadeOut = false;
        uint32_t rng = 0;
        Vector3 segmentFrom, segmentTo, direction, applied;
    };

    static Tween Start(Kind kind, Transform* target, float duration);
    static Record* Find(const Tween& t);
    static bool Advance(Record& r, double dt);  // false when it ended or died
    static void Begin(Record& r);
    static void Apply(Record& r, float progress);
    static void ApplyShake(Record& r, float progress);
    static void NextShakeSegment(Record& r);
    static void Finish(uint32_t index, bool callback);
    static bool TargetAlive(const Record& r);

    // Each engine context's tweens.
    struct Table {
        std::vector<Record> records = std::vector<Record>(1);  // slot 0 names no tween
        std::vector<uint32_t> order;                           // live slots, in start order
        std::vector<uint32_t> free;
        uint32_t shakeSeed = 0x9E3779B9u;
    };
    static PerContext<Table> table_;
};

}  // namespace loom

// TrackWalker: the character's way along a level template, worked out from the template's volumes alone,
// the way the character moves (walking, the stair probe, falling, fall volumes that hide the ground,
// landings only on new ground). The level validator uses it to find drops that nothing catches and to
// time a run. It looks at the side view of the track at one steering position at a time; obstacles,
// yarn and doors do not change the way. Volumes are indexed by where they lie along the track, so a walk
// costs what the volumes around the character cost, and checking a whole template grows about linearly
// with its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"

namespace loom {
class GameObject;
}

namespace loomline {

// The character's numbers (its component's defaults; the validator reads the character template's) and
// its contact box.
struct CharacterModel {
    float forwardSpeed = 2.0f;           // units per second, walking; the most while falling
    float minForwardSpeedFalling = 2.0f; // the least while falling: a fall that is not glided slows to it
    float forwardAcceleration = 6.0f;    // units per second², how fast a fall's forward speed changes
    float stairForwardSpeed = 12.0f;
    float gravity = -2.0f;               // units per second²
    float maxFallSpeed = -10.0f;
    float maxFallSpeedGliding = -5.0f;
    float maxXMove = 4.9f;               // the steering range is [-maxXMove, maxXMove]
    float halfWidth = 0.35f;             // the contact box around the character's origin (at its feet)
    float height = 1.8f;
    float probeAbove = 1.0f;             // the stair probe starts this far above the feet...
    float probeLength = 1.3f;            // ...and reaches this far down
};

class TrackWalker {
public:
    enum class Kind { Ground, Stair, Fall, Fail, End };
    struct Volume {
        loom::Bounds box;
        Kind kind;
        const loom::GameObject* object;
    };
    enum class Outcome { Landed, Failed, Reached, Lost };
    struct Result {
        Outcome outcome = Outcome::Lost;
        float seconds = 0;       // time taken
        float x = 0, y = 0, z = 0;  // where it happened
        const loom::GameObject* object = nullptr;  // the ground landed on, or the fail zone
    };

    TrackWalker(std::vector<Volume> volumes, CharacterModel model);

    // Every collider of the template, sorted into the kinds the character reacts to.
    static std::vector<Volume> Collect(const loom::GameObject& root, const loom::GameObject* endMarker);

    // A fall that starts at (x, y, z): where it ends (ground, fail zone or nowhere). `from` is the ground
    // the character last stood on, which does not count as a landing; `inFallZone` tells whether the fall
    // starts inside a fall volume (which hides the ground until the character has left it).
    Result Fall(float x, float y, float z, const loom::GameObject* from, bool gliding, bool inFallZone) const;
    // A run from (x, y, z) to the end marker, steering to the nearest way down at every drop, gliding
    // only where a fall without it lands nowhere.
    Result Run(float x, float y, float z) const;
    // The ground whose top is at height y and that holds lane x at z (give or take half a unit along
    // the track): what the character stands on when it reaches a drop's edge there. Null when none.
    const loom::GameObject* GroundAt(float x, float y, float z) const;

private:
    struct State;
    // The volumes near a stretch of the track, [zFrom, zTo], as sorted indices into volumes_. A walk
    // looks only at these, so its cost follows the volumes around the character, not the whole template.
    void Near(float zFrom, float zTo, std::vector<std::uint32_t>& out) const;
    void BuildIndex();
    bool Step(State& s, float dt) const;  // false when the walk is over
    void Probe(State& s) const;
    void Touch(State& s) const;
    loom::Bounds Box(const State& s) const;
    // The lane to fall in and whether to glide there (s.x, s.gliding).
    void ChooseLane(State& s) const;

    std::vector<Volume> volumes_;
    CharacterModel model_;
    // Volumes by slices of the track along z: every slice lists the volumes that reach into it.
    std::vector<std::vector<std::uint32_t>> slices_;
    float sliceStart_ = 0, sliceLength_ = 1;
};

}  // namespace loomline

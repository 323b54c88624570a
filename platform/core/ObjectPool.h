// ObjectPool: clones of templates kept for reuse, so a piece thrown in the middle of play is taken from a
// shelf instead of being cloned and set up in that frame (a cloth's soft body costs about a millisecond to
// build). The pool's object holds the waiting clones, inactive.
//
// Filling. `Reserve(original, n)` asks for n waiting clones of a template; the pool makes at most one
// clone a frame until every template has its count, so the set-up cost is spread over frames. A fresh
// clone stays active until a fixed step has passed (the physics world builds its cloth and rope then),
// far below the world, and is then put to sleep; a soft body sleeps with its object and comes back as
// it was built.
//
// Use. `Take` gives a waiting clone (or, with none left, a new one, and asks for one more from then on)
// active under the given parent, its hierarchy back in the template's local poses. Components keep their
// fields from the last use: the taker sets what it changes (colour, scale, forces). `Give` puts a clone
// back; `GiveAll` puts back every clone still out, e.g. before a level's pieces are cleared. A clone
// destroyed while out is simply forgotten.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace loom {

class GameObject;
class Transform;

class ObjectPool final : public Component {
public:
    // Asks for at least `count` clones of `original` waiting on the shelf.
    void Reserve(const GameObject& original, int count);
    GameObject* Take(const GameObject& original, Transform* parent);
    GameObject* Take(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                     Transform* parent);
    // Puts a clone made by this pool back on the shelf; anything else is left alone.
    void Give(GameObject* clone);
    void GiveAll();

    // Clones of original waiting (asleep) and out (taken and alive).
    int waiting(const GameObject& original) const;
    int out(const GameObject& original) const;
    // Clones made by Take because none was waiting: each one a frame that paid for a set-up.
    int misses() const { return misses_; }
    // Where fresh clones wait for their first fixed step, out of sight and out of the level's way.
    static constexpr float kWarmHeight = -10000.0f;

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    enum class State { Warming, Waiting, Out };
    struct Clone {
        const GameObject* original = nullptr;
        Ref<GameObject> object;
        State state = State::Warming;
        long long madeAtStep = 0;
    };
    struct Want {
        const GameObject* original = nullptr;
        int count = 0;
    };
    Clone* Find(const GameObject& original, State state);
    Clone& Make(const GameObject& original, State state);
    void Forget();
    void Sleep(Clone& c);
    int Count(const GameObject& original, State state) const;

    std::vector<Clone> clones_;
    std::vector<Want> wants_;
    long long fixedSteps_ = 0;
    int misses_ = 0;
};

}  // namespace loom

// ParticleShelf: the particle arrays of systems that went away, kept for the next systems to take. A
// level's effects are cloned with the level and destroyed with it; without the shelf every new clone
// made its array on its first play, in the middle of a run. With it, a level's systems take the arrays
// the previous level's gave back, and after the first level no system makes one. One shelf per engine
// context, beside the list of live systems (ParticleSystem).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/particles/Particle.h"

namespace loom {

class ParticleShelf {
public:
    // An array of exactly `count` particles: the smallest one waiting that holds them, else a new one.
    std::vector<Particle> Take(std::size_t count);
    // Keeps an array for a later Take; one that holds nothing is dropped.
    void Give(std::vector<Particle>&& particles);

    std::size_t waiting() const { return waiting_.size(); }

private:
    std::vector<std::vector<Particle>> waiting_;
};

}  // namespace loom

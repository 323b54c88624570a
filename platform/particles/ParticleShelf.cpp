// ParticleShelf: taking the best-fitting array back, giving arrays up.
#include "platform/particles/ParticleShelf.h"

#include <utility>

namespace loom {

std::vector<Particle> ParticleShelf::Take(std::size_t count) {
    std::size_t best = waiting_.size();
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const std::size_t capacity = waiting_[i].capacity();
        if (capacity >= count && (best == waiting_.size() || capacity < waiting_[best].capacity())) best = i;
    }
    std::vector<Particle> taken;
    if (best != waiting_.size()) {
        taken = std::move(waiting_[best]);
        if (best + 1 != waiting_.size()) waiting_[best] = std::move(waiting_.back());
        waiting_.pop_back();
    }
    taken.resize(count);  // within the capacity when one was waiting: no heap block
    return taken;
}

void ParticleShelf::Give(std::vector<Particle>&& particles) {
    if (particles.capacity() == 0) return;
    waiting_.push_back(std::move(particles));
    particles = {};
}

}  // namespace loom

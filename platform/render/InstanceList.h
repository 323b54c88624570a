// InstanceList<T>: every live object of a class, in creation order, for the systems that visit them all
// each frame (visibility, particles). Objects join in their constructor and leave in their destructor,
// so the list never holds a dead pointer; systems skip the ones that are inactive or belong to another
// scene (templates live in a scene that never runs).
#pragma once

#include <algorithm>
#include <vector>

namespace loom {

template <typename T>
class InstanceList {
public:
    void Add(T* item) { items_.push_back(item); }
    // Keeps the order of the others, so a frame visits objects in the order they were made.
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace loom

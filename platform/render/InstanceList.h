// InstanceList<T>: objects of a class that systems visit every frame (visibility, drawing, particles),
// in the order they joined. Each object keeps its own slot number, so leaving is constant time: the
// slot is emptied and the list closes its gaps the next time a system asks for the items, keeping the
// order of the rest. Levels come and go with hundreds of renderers, and searching a long list for each
// one made destroying a level cost more the more content the game shipped.
//
// items() must not be held across a change to the list: a system reads it, walks it, and runs the
// callbacks that may add or remove objects only after the walk (see VisibilitySystem).
#pragma once

#include <cstddef>
#include <vector>

namespace loom {

// Where an item stands in one list. A member of the item; a copy of an item is not listed.
class InstanceSlot {
public:
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) {}
    InstanceSlot& operator=(const InstanceSlot&) { return *this; }
    bool listed() const { return index != kNotListed; }
    std::size_t index = kNotListed;
};

template <typename T>
class InstanceList {
public:
    // The slot must stay where it is until Remove (it is a member of the item).
    void Add(T* item, InstanceSlot& slot) {
        if (slot.listed()) return;
        slot.index = items_.size();
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(InstanceSlot& slot) {
        if (!slot.listed()) return;
        items_[slot.index] = nullptr;
        slots_[slot.index] = nullptr;
        slot.index = InstanceSlot::kNotListed;
        ++holes_;
    }
    // The listed items in the order they joined.
    const std::vector<T*>& items() {
        if (holes_ > 0) Compact();
        return items_;
    }

private:
    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[kept] = items_[i];
            slots_[kept] = slots_[i];
            slots_[kept]->index = kept;
            ++kept;
        }
        items_.resize(kept);
        slots_.resize(kept);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::vector<InstanceSlot*> slots_;
    std::size_t holes_ = 0;
};

}  // namespace loom

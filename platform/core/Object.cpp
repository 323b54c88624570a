// The global handle table: a slot per live object, recycled through a free list.
#include "platform/core/Object.h"

#include <vector>

namespace loom {

struct HandleTable {
    using Slot = Object::Slot;
    HandleTable() { Publish(); }

    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    // Index 0 ends the free list, which works because slot 0 is never handed out.
    uint32_t freeHead = 0;

    Handle Acquire(Object* o) {
        uint32_t i = freeHead;
        if (i != 0) {
            freeHead = slots[i].nextFree;
        } else {
            i = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
            Publish();
        }
        slots[i].object = o;
        return {i, slots[i].generation};
    }

    void Release(Handle h) {
        Slot& s = slots[h.index];
        s.object = nullptr;
        // Makes old handles stale before reuse: after {5, 1} is released, slot 5 holds generation
        // 2 and Resolve returns null.
        ++s.generation;
        s.nextFree = freeHead;
        freeHead = h.index;
    }

    // Where Object::Resolve reads the slots, after every growth.
    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

namespace {

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() : handle_(Table().Acquire(this)) {}

Object::~Object() { Table().Release(handle_); }

}  // namespace loom

// Base of everything that lives in a scene (objects and components). Each one holds a slot in a global
// handle table; the slot's generation changes when the object is released, which is how Ref<T> handles
// learn that their target is gone without keeping raw pointers across frames.
#pragma once

#include <cstdint>
#include <string>

namespace loom {

struct Handle {
    uint32_t index = 0;       // 0 is "no object"
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Whether `h` still names a live object, and which. Inline: every Ref read in a frame comes here.
    static Object* Resolve(Handle h) {
        if (h.index == 0 || h.index >= slotCount_) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }

private:
    friend struct HandleTable;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };

    Handle handle_;
    // The handle table's slots as they are now (Object.cpp keeps the table and these up to date).
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
};

}  // namespace loom

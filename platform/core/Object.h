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
    // Whether `h` still names a live object, and which.
    static Object* Resolve(Handle h);

private:
    Handle handle_;
};

}  // namespace loom

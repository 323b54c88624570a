// The process's own context and the slot numbers of per-context values.
#include "platform/core/EngineContext.h"

namespace loom {

namespace {
std::size_t gLastSlot = 0;
}  // namespace

// Latest first, so a value made while another was in use goes before it; one-by-one, in case a
// destructor makes a value of its own.
EngineContext::~EngineContext() {
    while (!made_.empty()) {
        Entry e = slots_[made_.back()];
        slots_[made_.back()] = {};
        made_.pop_back();
        e.destroy(e.value);
    }
    if (current_ == this) current_ = nullptr;
}

// Never destroyed: objects that outlive main's return (statics, a leaked test fixture) may still read it.
EngineContext& EngineContext::Process() {
    static EngineContext* process = new EngineContext();
    return *process;
}

std::size_t EngineContext::NewSlot() { return ++gLastSlot; }

}  // namespace loom

// EngineContext: the engine's state for one run of a game — time, input, the screen, the running
// platform, the scene's look, the lists of live objects the engine's systems walk, and whatever else a
// module keeps per run (PerContext below). A game session owns one and makes it current while it works,
// so two sessions in one process (a test, a preview beside a running game) never see each other's state
// and neither needs a reset. Code with no session (engine tests, tools) works in the process's own
// context, which is current whenever no session has made its own so.
//
// The static accessors the game calls (Time::deltaTime(), Input::GetTouch(), RenderSettings::fog(),
// Animator::All(), GameMotor::Instance ...) keep their shape and read the current context.
//
// What is not here, on purpose: where the program's files are (Application's data and asset paths) and
// the audio device, which OpenAL makes current for the whole process; both belong to the process.
#pragma once

#include <cstddef>
#include <vector>

namespace loom {

class EngineContext {
public:
    EngineContext() = default;
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context in use: the one last made current, or the process's own.
    static EngineContext& Current() { return current_ ? *current_ : Process(); }
    static EngineContext& Process();
    // Makes this the context the engine reads and writes, until another is made current or this one
    // is destroyed (the process's own is current again then).
    void MakeCurrent() { current_ = this; }
    bool IsCurrent() const { return &Current() == this; }

    // Makes a context current for a span of code and puts the one before back after it (what the asset
    // database does while it builds a template's objects, which belong to the process, not to a run).
    class Using {
    public:
        explicit Using(EngineContext& context) : previous_(current_) { current_ = &context; }
        ~Using() { current_ = previous_; }
        Using(const Using&) = delete;
        Using& operator=(const Using&) = delete;

    private:
        EngineContext* previous_;
    };

    // The value in `slot` (see PerContext), made on first use.
    template <typename T>
    T& Slot(std::size_t slot) {
        if (slot < slots_.size() && slots_[slot].value) return *static_cast<T*>(slots_[slot].value);
        return Make<T>(slot);
    }

    // A new slot number for a PerContext value; numbers start at 1.
    static std::size_t NewSlot();

private:
    struct Entry {
        void* value = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    template <typename T>
    T& Make(std::size_t slot) {
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        T* value = new T();
        slots_[slot] = {value, [](void* p) { delete static_cast<T*>(p); }};
        made_.push_back(slot);
        return *value;
    }

    std::vector<Entry> slots_;
    std::vector<std::size_t> made_;  // slots in the order their values were made; destroyed the other way
    static inline EngineContext* current_ = nullptr;
};

// A value kept once per engine context, declared where the module keeps it (usually a static member):
// `static inline PerContext<TimeState> state_;` then `state_->delta`. Constant-initialised, so it can be
// read at any moment, static initialisation included; its slot number is taken on first use.
template <typename T>
class PerContext {
public:
    constexpr PerContext() = default;
    PerContext(const PerContext&) = delete;
    PerContext& operator=(const PerContext&) = delete;

    T& get() const { return EngineContext::Current().Slot<T>(Index()); }
    T& in(EngineContext& context) const { return context.Slot<T>(Index()); }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

private:
    std::size_t Index() const {
        if (slot_ == 0) slot_ = EngineContext::NewSlot();
        return slot_;
    }
    mutable std::size_t slot_ = 0;
};

// A pointer kept once per context, read and assigned like the plain static pointer it replaces: the
// single instances of a game's components (`static inline PerContext<GameMotor*> Instance;` keeps
// `GameMotor::Instance->...`, `Instance = this` and `if (GameMotor* m = GameMotor::Instance)` working).
template <typename T>
class PerContext<T*> {
public:
    constexpr PerContext() = default;
    PerContext(const PerContext&) = delete;

    operator T*() const { return value_.get().p; }
    T* operator->() const { return value_.get().p; }
    PerContext& operator=(T* p) {
        value_.get().p = p;
        return *this;
    }
    T* in(EngineContext& context) const { return value_.in(context).p; }

private:
    struct Holder {
        T* p = nullptr;
    };
    PerContext<Holder> value_;
};

}  // namespace loom

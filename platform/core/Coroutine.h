// Timed sequences as C++20 coroutines. A sequence is a member function returning Coroutine; a component
// starts it with StartCoroutine, which runs its first step at once. Inside, it waits with
//   co_await NextFrame{};                      // the next frame, after Update
//   co_await WaitForSeconds{1.5f};             // scaled game time
//   co_await WaitForSecondsRealtime{0.5f};     // unscaled time
//   co_await WaitForEndOfFrame{};              // after rendering, this frame
//   co_await WaitUntil{[&] { return done; }};  // checked every frame after Update
//   co_await OtherSequence();                  // runs it at once; continues when it has finished
// A sequence stops when it returns, when StopCoroutine/StopAllCoroutines is called, when its owner is
// destroyed or its owner's object is deactivated. Waiting allocates nothing: the wait is written into the
// sequence's record, and the awaited object lives in the coroutine frame.
//
// A nested sequence is entered, and its caller continued, by the scheduler's resume loop rather than by
// symmetric transfer (an await_suspend returning the next handle): on WebAssembly that transfer needs
// the tail-call instructions that phone browsers lack, and the loop costs one branch per step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/CoroutineCompat.h"

namespace loom {

class Component;
struct CoroutineState;

// Identifies a started sequence; a default handle names none.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Condition };

class Coroutine {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        coro::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested

        Coroutine get_return_object() { return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from bins of their own: a sequence started now and then in play (a colour flash, a
        // fade) reuses the frame the last one gave back instead of asking the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a sequence: nests it.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    // Suspends the caller; the scheduler's resume loop then runs the nested sequence's first step.
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        SetLeaf(handle_.promise().state, handle_);
    }
    void await_resume() const noexcept {}

private:
    static void SetLeaf(CoroutineState* s, coro::coroutine_handle<> leaf);
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The record of one running sequence.
struct CoroutineState {
    CoroutineHandle id;
    Component* owner = nullptr;
    Coroutine::Handle root;
    coro::coroutine_handle<> leaf;  // innermost frame, the one to resume
    bool resumeLeaf = false;        // the leaf changed without waiting (entered or left a nested sequence)
    WaitKind wait = WaitKind::None;
    double until = 0;               // for Seconds / SecondsRealtime
    int64_t frame = 0;              // frame in which the wait began
    bool (*condition)(const void*) = nullptr;
    const void* conditionCtx = nullptr;
    bool finished = false;
    bool stopRequested = false;
    bool running = false;
};

namespace detail {
void BeginWait(CoroutineState* s, WaitKind kind, double seconds);
void BeginCondition(CoroutineState* s, bool (*fn)(const void*), const void* ctx);
}  // namespace detail

template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        detail::BeginWait(h.promise().state, K, 0);
        h.promise().state->leaf = h;
    }
    void await_resume() const noexcept {}
};
using NextFrame = SimpleWait<WaitKind::NextFrame>;
using WaitForEndOfFrame = SimpleWait<WaitKind::EndOfFrame>;

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        detail::BeginWait(h.promise().state, WaitKind::Seconds, seconds);
        h.promise().state->leaf = h;
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        detail::BeginWait(h.promise().state, WaitKind::SecondsRealtime, seconds);
        h.promise().state->leaf = h;
    }
    void await_resume() const noexcept {}
};

// Waits until `predicate()` is true (checked once per frame after Update; true at once continues at once).
template <typename F>
struct WaitUntil {
    F predicate;
    bool await_ready() const { return predicate(); }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        detail::BeginCondition(h.promise().state, [](const void* c) { return (*static_cast<const F*>(c))(); },
                               &predicate);
        h.promise().state->leaf = h;
    }
    void await_resume() const noexcept {}
};
template <typename F> WaitUntil(F) -> WaitUntil<F>;

template <typename F>
struct WaitWhile {
    F predicate;
    bool await_ready() const { return !predicate(); }
    template <typename P>
    void await_suspend(coro::coroutine_handle<P> h) noexcept {
        detail::BeginCondition(h.promise().state, [](const void* c) { return !(*static_cast<const F*>(c))(); },
                               &predicate);
        h.promise().state->leaf = h;
    }
    void await_resume() const noexcept {}
};
template <typename F> WaitWhile(F) -> WaitWhile<F>;

// Runs the sequences of one scene. Records are pooled, so starting a sequence allocates only its frame.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    CoroutineHandle Start(Component* owner, Coroutine&& c);
    void Stop(CoroutineHandle h);
    void StopAll(const Component* owner);
    bool IsRunning(CoroutineHandle h) const;
    std::size_t RunningCount() const;

    // Frame phases: after Update (next frame, seconds, conditions), and at the end of the frame.
    void ResumeAfterUpdate(int64_t frame, double time, double realtime);
    void ResumeEndOfFrame(int64_t frame);

private:
    void Resume(CoroutineState* s);
    void Sweep();
    CoroutineState* Acquire();

    std::vector<CoroutineState*> active_;
    std::vector<CoroutineState*> pool_;
    uint64_t nextId_ = 1;
    bool needsSweep_ = false;
    bool sweeping_ = false;
};

}  // namespace loom

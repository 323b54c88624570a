// The sequence scheduler: resumes sequences when their wait is over, and releases finished or stopped
// ones outside any resume (a sequence may stop itself or others while it runs).
#include "platform/core/Coroutine.h"

#include <algorithm>
#include <new>

#include "platform/core/BlockBins.h"
#include "platform/core/Time.h"

namespace loom {

namespace {
constexpr double kTimeTolerance = 1e-6;
int gEndOfFramePass = 0;  // >0 while end-of-frame waits are being resumed

BlockBins& FrameBins() {
    static BlockBins* bins = new BlockBins;  // never destroyed: a sequence may end during exit
    return *bins;
}
}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    if (void* frame = FrameBins().Allocate(size)) return frame;
    throw std::bad_alloc();
}

void Coroutine::promise_type::operator delete(void* frame) noexcept { FrameBins().Free(frame); }

// A finished nested sequence hands control back to its caller through the resume loop; its frame stays
// until the caller's co_await expression ends and destroys it.
void Coroutine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.state->leaf = p.continuation;
        p.state->resumeLeaf = true;
        return;
    }
    p.state->finished = true;
}

void Coroutine::SetLeaf(CoroutineState* s, coro::coroutine_handle<> leaf) {
    s->leaf = leaf;
    s->resumeLeaf = true;
}

namespace detail {
void BeginWait(CoroutineState* s, WaitKind kind, double seconds) {
    s->wait = kind;
    s->frame = Time::frameCount() + (kind == WaitKind::EndOfFrame && gEndOfFramePass > 0 ? 1 : 0);
    if (kind == WaitKind::Seconds) s->until = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::SecondsRealtime) s->until = Time::unscaledTimeAsDouble() + seconds;
}
void BeginCondition(CoroutineState* s, bool (*fn)(const void*), const void* ctx) {
    s->wait = WaitKind::Condition;
    s->frame = Time::frameCount();
    s->condition = fn;
    s->conditionCtx = ctx;
}
}  // namespace detail

CoroutineScheduler::~CoroutineScheduler() {
    for (CoroutineState* s : active_) {
        if (s->root) s->root.destroy();
        delete s;
    }
    for (CoroutineState* s : pool_) delete s;
}

CoroutineState* CoroutineScheduler::Acquire() {
    if (pool_.empty()) return new CoroutineState();
    CoroutineState* s = pool_.back();
    pool_.pop_back();
    *s = CoroutineState{};
    return s;
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, Coroutine&& c) {
    Coroutine::Handle root = c.Release();
    if (!root) return {};
    CoroutineState* s = Acquire();
    s->id = {nextId_++};
    s->owner = owner;
    s->root = root;
    s->leaf = root;
    root.promise().state = s;
    active_.push_back(s);
    CoroutineHandle id = s->id;
    Resume(s);
    Sweep();
    return id;
}

void CoroutineScheduler::Resume(CoroutineState* s) {
    s->wait = WaitKind::None;
    s->running = true;
    // Each pass runs the leaf until it waits, finishes, or enters or leaves a nested sequence; the last
    // two continue at once with the new leaf, in the same frame, as a direct call would.
    do {
        s->resumeLeaf = false;
        s->leaf.resume();
    } while (s->resumeLeaf && !s->finished && !s->stopRequested);
    s->running = false;
    if (s->finished || s->stopRequested) needsSweep_ = true;
}

void CoroutineScheduler::Stop(CoroutineHandle h) {
    for (CoroutineState* s : active_)
        if (s->id == h && !s->finished) { s->stopRequested = true; needsSweep_ = true; }
    Sweep();
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (CoroutineState* s : active_)
        if (s->owner == owner && !s->finished) { s->stopRequested = true; needsSweep_ = true; }
    Sweep();
}

bool CoroutineScheduler::IsRunning(CoroutineHandle h) const {
    for (const CoroutineState* s : active_)
        if (s->id == h) return !s->finished && !s->stopRequested;
    return false;
}

std::size_t CoroutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(),
        [](const CoroutineState* s) { return !s->finished && !s->stopRequested; }));
}

void CoroutineScheduler::ResumeAfterUpdate(int64_t frame, double time, double realtime) {
    const std::size_t n = active_.size();  // sequences started during this pass wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        CoroutineState* s = active_[i];
        if (s->finished || s->stopRequested || s->running || s->frame >= frame) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Seconds: due = time + kTimeTolerance >= s->until; break;
            case WaitKind::SecondsRealtime: due = realtime + kTimeTolerance >= s->until; break;
            case WaitKind::Condition: due = s->condition(s->conditionCtx); break;
            default: break;
        }
        if (due) Resume(s);
    }
    Sweep();
}

void CoroutineScheduler::ResumeEndOfFrame(int64_t frame) {
    ++gEndOfFramePass;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        CoroutineState* s = active_[i];
        if (s->wait == WaitKind::EndOfFrame && !s->finished && !s->stopRequested && !s->running && s->frame <= frame)
            Resume(s);
    }
    --gEndOfFramePass;
    Sweep();
}

void CoroutineScheduler::Sweep() {
    if (!needsSweep_ || sweeping_) return;
    // A running sequence can't be released under its own feet; it is released when it next suspends.
    for (const CoroutineState* s : active_)
        if (s->running) return;
    needsSweep_ = false;
    sweeping_ = true;
    auto done = [](const CoroutineState* s) { return s->finished || s->stopRequested; };
    // Collect first: destroying a frame runs destructors that may stop further sequences.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        CoroutineState* s = active_[i];
        if (done(s)) {
            if (s->root) { auto root = s->root; s->root = {}; root.destroy(); }
            pool_.push_back(s);
        } else {
            active_[keep++] = s;
        }
    }
    active_.resize(keep);
    sweeping_ = false;
    if (needsSweep_) Sweep();  // a destructor stopped further sequences
}

}  // namespace loom

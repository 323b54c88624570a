// Timed sequences: each step runs exactly once, at the frame its wait says.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace loom {
namespace {

// Steps holds small sequences that note each step with the frame it ran in, and the tests compare
// that record with the frames they expect. A test starts a sequence between frames, runs the
// engine for a fixed number of frames and then reads the record. Each wait kind has its own
// sequence, and the later tests stop sequences from outside, through their owner and from within.
struct Steps : Component {
    std::vector<std::pair<int, int64_t>> steps;  // (step, frame)
    bool flag = false;
    void Mark(int s) { steps.emplace_back(s, Time::frameCount()); }

    Coroutine Frames() {
        Mark(0);
        co_await NextFrame{};
        Mark(1);
        co_await NextFrame{};
        Mark(2);
    }
    Coroutine Seconds(float s) {
        Mark(0);
        co_await WaitForSeconds{s};
        Mark(1);
    }
    Coroutine Inner() {
        Mark(10);
        co_await NextFrame{};
        Mark(11);
    }
    Coroutine Outer() {
        Mark(0);
        // The inner sequence runs its first step in this same frame, and the outer one goes on in
        // the frame the inner one ends.
        co_await Inner();
        Mark(1);
        co_await Inner();
        Mark(2);
    }
    Coroutine Until() {
        Mark(0);
        co_await WaitUntil{[this] { return flag; }};
        Mark(1);
    }
    Coroutine EndOfFrame() {
        Mark(0);
        co_await WaitForEndOfFrame{};
        Mark(1);
        co_await WaitForEndOfFrame{};
        Mark(2);
    }
    Coroutine Forever() {
        // Has no end of its own, so it leaves the running count only by being stopped.
        for (int i = 0;; ++i) {
            Mark(i);
            co_await NextFrame{};
        }
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame count is shared by all tests, and the traces hold absolute frame numbers, so
        // it must start from zero.
        Time::Reset();
        steps = scene.CreateGameObject("Runner")->AddComponent<Steps>();
    }
    void Frames(int n) { engine.RunFrames(n, 1.0 / 60); }
    using Trace = std::vector<std::pair<int, int64_t>>;
    // Declared before the engine, which takes a reference to it: the scene is built first and
    // destroyed last.
    Scene scene;
    Engine engine{scene};
    Steps* steps = nullptr;
};

TEST_F(CoroutineTest, FirstStepRunsAtOnceThenOnePerFrame) {
    Frames(1);  // frame 1
    steps->StartCoroutine(steps->Frames());
    EXPECT_EQ(steps->steps, (Trace{{0, 1}}));
    // Two frames more than the sequence needs, to show that nothing is recorded after its end.
    Frames(4);
    EXPECT_EQ(steps->steps, (Trace{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(scene.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, WaitForSecondsResumesOnTheFrameTheTimeIsReached) {
    struct Case { float seconds; int64_t frame; };
    // At 60 frames a second, 0.5 s is frame 30 and 2 s is frame 120. 0.01 s is less than one frame
    // and so ends on frame 1, and a wait of zero still gives up one frame.
    for (Case c : {Case{0.5f, 30}, Case{2.0f, 120}, Case{0.01f, 1}, Case{0.0f, 1}}) {
        Time::Reset();
        steps->steps.clear();
        steps->StartCoroutine(steps->Seconds(c.seconds));  // started at time 0, frame 0
        Frames(200);
        ASSERT_EQ(steps->steps.size(), 2u) << c.seconds;
        EXPECT_EQ(steps->steps[1].second, c.frame) << c.seconds;
    }
}

TEST_F(CoroutineTest, NestedSequencesRunInPlace) {
    steps->StartCoroutine(steps->Outer());
    Frames(5);
    EXPECT_EQ(steps->steps, (Trace{{0, 0}, {10, 0}, {11, 1}, {1, 1}, {10, 1}, {11, 2}, {2, 2}}));
}

TEST_F(CoroutineTest, ConditionIsCheckedEveryFrame) {
    steps->StartCoroutine(steps->Until());
    Frames(3);
    EXPECT_EQ(steps->steps.size(), 1u);
    // Raised after frame 3, so the check in frame 4 is the first to see it.
    steps->flag = true;
    Frames(1);
    EXPECT_EQ(steps->steps, (Trace{{0, 0}, {1, 4}}));
}

TEST_F(CoroutineTest, EndOfFrameWaitsResumeOncePerFrame) {
    Frames(1);
    steps->StartCoroutine(steps->EndOfFrame());
    Frames(3);
    EXPECT_EQ(steps->steps, (Trace{{0, 1}, {1, 2}, {2, 3}}));
}

TEST_F(CoroutineTest, StopOneStopAllAndStopWithOwner) {
    CoroutineHandle a = steps->StartCoroutine(steps->Forever());
    steps->StartCoroutine(steps->Forever());
    Frames(2);
    steps->StopCoroutine(a);
    EXPECT_FALSE(scene.coroutines().IsRunning(a));
    EXPECT_EQ(scene.coroutines().RunningCount(), 1u);
    steps->StopAllCoroutines();
    EXPECT_EQ(scene.coroutines().RunningCount(), 0u);

    steps->steps.clear();
    steps->StartCoroutine(steps->Forever());
    steps->gameObject()->SetActive(false);
    Frames(2);
    // The one entry is the first step, which ran inside StartCoroutine before the object was
    // deactivated.
    EXPECT_EQ(steps->steps.size(), 1u) << "deactivating the object stops its sequences";

    steps->gameObject()->SetActive(true);
    steps->StartCoroutine(steps->Forever());
    Destroy(steps->gameObject());
    Frames(1);
    EXPECT_EQ(scene.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, SequenceMayStopItself) {
    struct SelfStopper : Component {
        int runs = 0;
        Coroutine Run() {
            ++runs;
            co_await NextFrame{};
            ++runs;
            // Stopping does not cut the body short here: it runs on to the next co_await and is
            // not resumed from there, so runs stays at 2.
            StopAllCoroutines();
            co_await NextFrame{};
            ++runs;  // never reached
        }
    };
    auto* s = scene.CreateGameObject("Self")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Frames(4);
    EXPECT_EQ(s->runs, 2);
    EXPECT_EQ(scene.coroutines().RunningCount(), 0u);
}

}  // namespace
}  // namespace loom

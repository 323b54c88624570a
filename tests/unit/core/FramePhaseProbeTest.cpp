// The frame loop tells a phase probe where each phase ends, in frame order, with a component's hooks
// falling inside the phase that runs them; without a probe the loop runs as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FramePhaseProbe.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace loom {
namespace {

// Runs whole frames through the engine while a component's hooks and a phase probe write to the
// same gTrace, so the comparison covers how the two interleave. Tracer and End build the same "end
// " plus number text from a phase, which keeps the expected lists free of literal numbers. The
// trace is emptied before each test, and the shared clock is reset on both sides of it.
std::vector<std::string> gTrace;

class Marker : public Component {
public:
    void Start() override { gTrace.push_back("Start"); }
    void FixedUpdate() override { gTrace.push_back("FixedUpdate"); }
    void Update() override { gTrace.push_back("Update"); }
    void LateUpdate() override { gTrace.push_back("LateUpdate"); }
};

struct Tracer final : FramePhaseProbe {
    void FrameBegan() override { gTrace.push_back("begin"); }
    void PhaseEnded(FramePhase phase) override { gTrace.push_back("end " + std::to_string(static_cast<int>(phase))); }
};

std::string End(FramePhase phase) { return "end " + std::to_string(static_cast<int>(phase)); }

class FramePhases : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace.clear();
        Time::Reset();
    }
    // Time is static, so the frames run here would otherwise leave their time behind for later
    // tests in the same program.
    void TearDown() override { Time::Reset(); }
    Scene scene;
    // The scene has to be declared before the engine, because members are built in declaration
    // order and the engine is given the scene.
    Engine engine{scene};
    Tracer tracer;
};

TEST_F(FramePhases, EveryPhaseEndsOnceInFrameOrderAroundItsHooks) {
    scene.CreateGameObject("M")->AddComponent<Marker>();
    engine.SetPhaseProbe(&tracer);
    engine.RunFrame(Time::fixedDeltaTime());  // exactly one fixed step
    using P = FramePhase;
    EXPECT_EQ(gTrace, (std::vector<std::string>{
                          "begin", End(P::Input), "Start", End(P::Starts), "FixedUpdate", End(P::FixedUpdate),
                          End(P::Physics), "Update", End(P::Update), End(P::Sequences), End(P::Animate),
                          "LateUpdate", End(P::LateUpdate), End(P::Render), End(P::EndSequences),
                          End(P::Destroys), End(P::Commit)}));
}

TEST_F(FramePhases, FixedPhasesRepeatPerStepAndNothingIsToldWithoutAProbe) {
    scene.CreateGameObject("M")->AddComponent<Marker>();
    engine.RunFrame(Time::fixedDeltaTime());
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    gTrace.clear();
    engine.SetPhaseProbe(&tracer);
    // Two fixed steps' worth of time in one frame makes FixedUpdate and Physics run twice, each
    // pass reporting its own end.
    engine.RunFrame(2 * Time::fixedDeltaTime());
    int fixedEnds = 0, physicsEnds = 0;
    for (const std::string& s : gTrace) {
        // The comparison yields 0 or 1, so the sum counts matching entries.
        fixedEnds += s == End(FramePhase::FixedUpdate);
        physicsEnds += s == End(FramePhase::Physics);
    }
    EXPECT_EQ(fixedEnds, 2);
    EXPECT_EQ(physicsEnds, 2);
    EXPECT_EQ(gTrace.back(), End(FramePhase::Commit));
}

}  // namespace
}  // namespace loom

// Particle systems: play, stop and clear (with children), the emission rate and bursts, the start
// colour changed while playing, the end of a non-looping system, and randomness of their own.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemUpdater.h"

namespace loom {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine.AddSystem(&updater);
    }
    // A system that stays put until played, with particles that outlive the test.
    ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);  // it played on being enabled
        ps->main.startLifetime = 100;
        ps->emission.rateOverTime = 60;
        return ps;
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f)); }

    Scene scene;
    Engine engine{scene};
    ParticleSystemUpdater updater{scene};
};

TEST_F(ParticleSystemTest, PlaysOnBeingEnabledAndStopsClearedWhenDisabled) {
    auto* ps = scene.CreateGameObject("Sparkles")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    Seconds(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheChildrenUnlessAskedNotTo) {
    ParticleSystem* parent = Make("Finish");
    ParticleSystem* child = Make("Confetti", parent->transform());
    ParticleSystem* grandchild = Make("Stars", child->transform());
    grandchild->gameObject()->SetActive(false);

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());  // inactive systems are included
    Seconds(1);
    EXPECT_EQ(parent->particleCount(), 60);
    EXPECT_EQ(child->particleCount(), 60);
    EXPECT_EQ(grandchild->particleCount(), 0);  // but an inactive one does not run

    // Stop emitting: the particles fly on, and the systems count as playing until they are gone.
    parent->Stop(false);
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isEmitting());
    Seconds(1);
    EXPECT_EQ(parent->particleCount(), 60);
    EXPECT_EQ(child->particleCount(), 120);

    parent->Clear(false);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 120);
    Seconds(0.1f);
    EXPECT_TRUE(parent->isStopped());  // nothing left to fly

    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_TRUE(grandchild->isStopped());
}

TEST_F(ParticleSystemTest, PlayingASystemThatPlaysChangesNothing) {
    ParticleSystem* rope = Make("RopeParticles");
    rope->emission.bursts = {{0.0f, 10, 1, 0.01f}};
    rope->Play();
    Seconds(0.5f);
    const int count = rope->particleCount();
    const float t = rope->time();
    rope->Play();  // the dress calls this every frame while it unstitches
    EXPECT_EQ(rope->particleCount(), count);
    EXPECT_FLOAT_EQ(rope->time(), t);
    Seconds(0.5f);
    EXPECT_EQ(rope->particleCount(), 10 + 60);  // the burst came once
}

TEST_F(ParticleSystemTest, TheRateAndBurstsDecideHowManyParticlesAreMade) {
    ParticleSystem* rope = Make("RopeParticles");
    rope->emission.rateOverTime = 50;
    rope->Play();
    Seconds(1);
    EXPECT_EQ(rope->particleCount(), 50);
    rope->emission.rateOverTime = 100;  // a wrong door doubles it
    Seconds(1);
    EXPECT_EQ(rope->particleCount(), 150);

    ParticleSystem* disco = Make("Disco");
    disco->emission.rateOverTime = 0;
    disco->main.duration = 1;
    disco->emission.bursts = {{0.0f, 30, 1, 0.01f}, {0.5f, 5, 3, 0.1f}};
    disco->Play();
    Seconds(0.25f);
    EXPECT_EQ(disco->particleCount(), 30);
    Seconds(0.5f);
    EXPECT_EQ(disco->particleCount(), 45);  // the second burst three times, a tenth of a second apart
    Seconds(0.5f);
    EXPECT_EQ(disco->particleCount(), 75);  // looping: the first burst again at the next cycle
}

TEST_F(ParticleSystemTest, ANewStartColourReachesOnlyParticlesMadeAfterIt) {
    ParticleSystem* sparkles = Make("Sparkles");
    sparkles->main.startColor = Color::red();
    sparkles->Play();
    Seconds(0.5f);
    sparkles->main.startColor = Color::blue();
    Seconds(0.5f);
    int red = 0, blue = 0;
    for (const Particle& p : sparkles->particles()) (p.color == Color::red() ? red : blue) += 1;
    EXPECT_EQ(red, 30);
    EXPECT_EQ(blue, 30);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDurationAndStopsWhenEmpty) {
    ParticleSystem* puff = Make("Puff");
    puff->main.looping = false;
    puff->main.duration = 0.5f;
    puff->main.startLifetime = 1;
    puff->Play();
    Seconds(0.75f);
    EXPECT_FALSE(puff->isEmitting());
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_EQ(puff->particleCount(), 30);
    Seconds(1);
    EXPECT_TRUE(puff->isStopped());
    EXPECT_EQ(puff->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGlobalGeneratorAloneAndRepeatWithAFixedSeed) {
    Random::InitState(1234);
    const Random::State before = Random::state();
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 77;
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->Play();
    }
    Seconds(0.5f);
    const Random::State after = Random::state();
    EXPECT_EQ(std::vector<uint32_t>(after.s, after.s + 4), std::vector<uint32_t>(before.s, before.s + 4));
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_NE(a->particles()[0].position, a->particles()[1].position);
}

// A limit changed while the system plays keeps the live particles that fit, in their places.
TEST_F(ParticleSystemTest, ANewLimitKeepsTheLiveParticlesThatFit) {
    ParticleSystem* ps = Make("Sparkles");
    ps->main.maxParticles = 40;
    ps->main.startSpeed = 0;  // particles stay where they were made, so one can be told by its place
    ps->Play();
    Seconds(0.5f);
    ASSERT_EQ(ps->particleCount(), 30);
    const Vector3 first = ps->particles()[0].position, last = ps->particles()[19].position;
    ASSERT_NE(first, last);
    ps->main.maxParticles = 20;
    engine.RunFrames(1);
    ASSERT_EQ(ps->particleCount(), 20);
    EXPECT_EQ(ps->particles()[0].position, first);
    EXPECT_EQ(ps->particles()[19].position, last);
}

}  // namespace
}  // namespace loom

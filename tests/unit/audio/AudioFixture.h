// The flow tests' small game scene with the game's audio added — AudioManager with the shipped tracks,
// SoundEffectsPlayer with the shipped effects, ParticleController with two little effect systems — and
// the loopback device open, so tests hear the mix as a player would.
#pragma once

#include "game/audio/AudioManager.h"
#include "game/audio/ParticleController.h"
#include "game/audio/SoundEffectsPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/data/AssetDatabase.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemUpdater.h"
#include "tests/support/Listening.h"
#include "tests/unit/flow/FlowFixture.h"

namespace loomline::testing {

inline loom::AudioClip* Clip(const char* path) { return loom::AssetDatabase::Main().Load<loom::AudioClip>(path); }

class AudioTest : public FlowTest {
protected:
    void SetUp() override {
        LOOM_SKIP_WITHOUT_LOOPBACK_AUDIO();
        FlowTest::SetUp();
        ASSERT_TRUE(ears.Open());
    }
    void TearDown() override {
        if (engine && audioStep) engine->RemoveSystem(audioStep.get());
        if (engine && particleStep) engine->RemoveSystem(particleStep.get());
        FlowTest::TearDown();
        audioStep.reset();
        particleStep.reset();
        loom::AudioDevice::Close();
    }

    // The scene with its audio; music and effects switches as stored beforehand.
    void BuildWithAudio() {
        FlowSetup setup;
        setup.probe = false;
        setup.more = [this](loom::Scene& s) {
            music = s.CreateGameObject("Audio")->AddComponent<AudioManager>();
            music->Track_Menu_BackgroundMusic = menu;
            music->Track_InGame_Run_Normal = run;
            music->Track_InGame_Paused = paused;
            music->Track_InGame_Finished = finished;
            effects = s.CreateGameObject("SoundEffects")->AddComponent<SoundEffectsPlayer>();
            effects->yarnCollectedClip = Clip("audio/sfx/Yarn.ogg");
            effects->diamondCollectedClip = Clip("audio/sfx/Diamond.ogg");
            effects->obstacleHitClip = Clip("audio/sfx/Hit.ogg");
            effects->correctDoorClip = Clip("audio/sfx/DoorRight.ogg");
            effects->wrongDoorClip = Clip("audio/sfx/DoorWrong.ogg");
            effects->scissorsClip = Clip("audio/sfx/Scissors.ogg");
            effects->levelWonClip = Clip("audio/sfx/Won.ogg");
            effects->levelLostClip = Clip("audio/sfx/Lost.ogg");
            loom::GameObject* fx = s.CreateGameObject("Celebration");
            confetti = Effect(s, "Confetti", fx);
            fireworks = Effect(s, "Fireworks", fx);
            particles = fx->AddComponent<ParticleController>();
            particles->finishParticlesStartWhenFinish = {confetti};
            particles->finishParticlesStartDelayedWhenFinish = {fireworks};
        };
        Build(setup);
        // The frame's particle and audio steps, as every shape has them.
        particleStep = std::make_unique<loom::ParticleSystemUpdater>(*scene);
        audioStep = std::make_unique<loom::AudioSystem>(*scene);
        engine->AddSystem(particleStep.get());
        engine->AddSystem(audioStep.get());
    }

    // A system that waits to be played and keeps its particles for a while.
    static loom::ParticleSystem* Effect(loom::Scene& s, const char* name, loom::GameObject* parent) {
        auto* ps = s.CreateGameObject(name, parent->transform())->AddComponent<loom::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 5;
        ps->emission.rateOverTime = 60;
        return ps;
    }

    double Seconds(double s) { return ears.Seconds(*engine, s); }

    // The voices of the effects player that are sounding now, by clip.
    std::vector<loom::AudioClip*> SoundingEffects() const {
        std::vector<loom::AudioClip*> out;
        for (loom::AudioSource* s : loom::AudioSource::All())
            if (s->gameObject() == effects->gameObject() && s->isPlaying()) out.push_back(s->clip);
        return out;
    }

    loom::testing::Listener ears;
    std::unique_ptr<loom::ParticleSystemUpdater> particleStep;
    std::unique_ptr<loom::AudioSystem> audioStep;
    loom::AudioClip* menu = Clip("audio/music/Menu.ogg");
    loom::AudioClip* run = Clip("audio/music/Run.ogg");
    loom::AudioClip* paused = Clip("audio/music/Paused.ogg");
    loom::AudioClip* finished = Clip("audio/music/Finished.ogg");
    AudioManager* music = nullptr;
    SoundEffectsPlayer* effects = nullptr;
    ParticleController* particles = nullptr;
    loom::ParticleSystem* confetti = nullptr;
    loom::ParticleSystem* fireworks = nullptr;
};

}  // namespace loomline::testing

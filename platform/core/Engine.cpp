// The frame loop.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace loom {

// Drives one scene and a list of systems through frames, with the order of steps fixed in
// RunFrame. Constructing an engine also makes its scene the active one. Scene and systems are
// borrowed, so they must outlive their use here.
Engine::Engine(Scene& scene) : scene_(scene) { Scene::SetActive(&scene); }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }

// Drops every entry for this system. Don't call it from a system's callback: RunFrame is then
// iterating over the same vector.
void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::RunFrame(double deltaSeconds) {
    if (probe_) probe_->FrameBegan();
    Time::BeginFrame(deltaSeconds);
    for (EngineSystem* s : systems_) s->PollInput();
    for (EngineSystem* s : systems_) s->AfterInput();
    Ended(FramePhase::Input);
    scene_.RunStarts();
    Ended(FramePhase::Starts);
    while (Time::NextFixedStep()) {
        scene_.RunFixedUpdate();
        Ended(FramePhase::FixedUpdate);
        for (EngineSystem* s : systems_) s->AfterFixedUpdate();
        Ended(FramePhase::Physics);
    }
    Time::EndFixedSteps();
    scene_.RunUpdate();
    Ended(FramePhase::Update);
    // A wait begun in this same frame is skipped: one started by Update in frame 10 can first come
    // due in the pass for frame 11.
    scene_.coroutines().ResumeAfterUpdate(Time::frameCount(), Time::timeAsDouble(), Time::unscaledTimeAsDouble());
    Ended(FramePhase::Sequences);
    for (EngineSystem* s : systems_) s->Animate();
    Ended(FramePhase::Animate);
    scene_.RunLateUpdate();
    Ended(FramePhase::LateUpdate);
    for (EngineSystem* s : systems_) s->Render();
    Ended(FramePhase::Render);
    scene_.coroutines().ResumeEndOfFrame(Time::frameCount());
    Ended(FramePhase::EndSequences);
    scene_.FlushDestroys();
    Ended(FramePhase::Destroys);
    for (EngineSystem* s : systems_) s->EndOfFrame();
    Ended(FramePhase::Commit);
}

void Engine::RunFrames(int count, double deltaSeconds) {
    // A frame in which quitting is requested still runs to its end.
    for (int i = 0; i < count && !Application::quitRequested(); ++i) RunFrame(deltaSeconds);
}

void Engine::SetPaused(bool paused) {
    if (Application::isPaused() == paused) return;
    // Set before the send, so handlers that read the flag see the new state.
    Application::setPaused(paused);
    scene_.SendApplicationPause(paused);
}

void Engine::Quit() {
    scene_.SendApplicationQuit();
    for (EngineSystem* s : systems_) s->EndOfFrame();
}

}  // namespace loom

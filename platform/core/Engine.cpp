// The frame loop.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace loom {

Engine::Engine(Scene& scene) : scene_(scene) { Scene::SetActive(&scene); }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::RunFrame(double deltaSeconds) {
    Time::BeginFrame(deltaSeconds);
    for (EngineSystem* s : systems_) s->PollInput();
    for (EngineSystem* s : systems_) s->AfterInput();
    scene_.RunStarts();
    while (Time::NextFixedStep()) {
        scene_.RunFixedUpdate();
        for (EngineSystem* s : systems_) s->AfterFixedUpdate();
    }
    Time::EndFixedSteps();
    scene_.RunUpdate();
    scene_.coroutines().ResumeAfterUpdate(Time::frameCount(), Time::timeAsDouble(), Time::unscaledTimeAsDouble());
    for (EngineSystem* s : systems_) s->Animate();
    scene_.RunLateUpdate();
    for (EngineSystem* s : systems_) s->Render();
    scene_.coroutines().ResumeEndOfFrame(Time::frameCount());
    scene_.FlushDestroys();
    for (EngineSystem* s : systems_) s->EndOfFrame();
}

void Engine::RunFrames(int count, double deltaSeconds) {
    for (int i = 0; i < count && !Application::quitRequested(); ++i) RunFrame(deltaSeconds);
}

void Engine::SetPaused(bool paused) {
    if (Application::isPaused() == paused) return;
    Application::setPaused(paused);
    scene_.SendApplicationPause(paused);
}

void Engine::Quit() {
    scene_.SendApplicationQuit();
    for (EngineSystem* s : systems_) s->EndOfFrame();
}

}  // namespace loom

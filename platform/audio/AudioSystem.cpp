// AudioSystem: one Tick per source of the running scene, by the frame's unscaled time (music does not
// slow down with the game).
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace loom {

void AudioSystem::EndOfFrame() {
    const double dt = Time::unscaledDeltaTime();
    for (AudioSource* s : AudioSource::All())
        if (s->gameObject() && s->scene() == &scene_) s->Tick(dt);
}

}  // namespace loom

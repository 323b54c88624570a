// Component accessors and the entry points that route to the owning scene.
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace loom {

// Answers from the owning GameObject and passes enabling and coroutines on to its scene, so these
// calls rely on the component being attached to an object.
Scene* Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }
Tag Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(Tag t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on || dead_) return;
    // Set before the scene is told, so code run by Activate or Deactivate already reads the new
    // value.
    enabled_ = on;
    if (on) scene()->Activate(this);
    else scene()->Deactivate(this);
}

CoroutineHandle Component::StartCoroutine(Coroutine c) {
    if (!gameObject_->activeInHierarchy() || dead_) {
        Log::Warningf("Coroutine couldn't be started because the object '{}' is inactive", name());
        return {};
    }
    // The sequence runs to its first wait inside this call, so it may have finished before the
    // handle is returned.
    return scene()->coroutines().Start(this, std::move(c));
}

void Component::StopCoroutine(CoroutineHandle h) {
    if (h) scene()->coroutines().Stop(h);
}

void Component::StopAllCoroutines() { scene()->coroutines().StopAll(this); }

}  // namespace loom

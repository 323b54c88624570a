// AnalyticsFacebook: app activations.
#include "game/analytics/bridges/AnalyticsFacebook.h"

#include "platform/data/Reflect.h"
#include "platform/services/AppEvents.h"

namespace loomline {

// Start and each resume share one routine, which activates at once if the service is ready and
// otherwise starts initialisation with activation as its completion callback.
void AnalyticsFacebook::Awake() { Instance = this; }

void AnalyticsFacebook::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnalyticsFacebook::Start() { InitAndActivate(); }

void AnalyticsFacebook::OnApplicationPause(bool paused) {
    if (!paused) InitAndActivate();
}

void AnalyticsFacebook::InitAndActivate() {
    if (loom::AppEvents::IsInitialized()) {
        loom::AppEvents::ActivateApp();
        return;
    }
    // The lambda captures nothing, so it holds no pointer to this component.
    if (!onInitComplete_) onInitComplete_ = [] { loom::AppEvents::ActivateApp(); };
    loom::AppEvents::Init(onInitComplete_);
}

LOOM_COMPONENT(AnalyticsFacebook) {}

}  // namespace loomline

// AnalyticsFacebook: reports an app activation to the app-events service on its first frame and every
// time the application resumes; the first time it initialises the service, and the activation follows
// from the initialisation's completion.
#pragma once

#include <functional>

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"

namespace loomline {

class AnalyticsFacebook : public loom::Component {
public:
    static inline loom::PerContext<AnalyticsFacebook*> Instance;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void InitAndActivate();

private:
    // Made once, at the first initialisation, and reused.
    std::function<void()> onInitComplete_;
};

}  // namespace loomline

// EntrySceneLoader: the entry scene's one job. It fades the logo in, loads the game scene in the
// background with its activation held back while the loading percentage climbs, says "lets go..." and
// fades the logo out when the load is nearly done, optionally waits for a key or a touch, and a second
// later lets the game scene replace the entry scene.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIText.h"

namespace loom {
class AsyncSceneLoad;
}

namespace loomline {

class EntrySceneLoader : public loom::Component {
public:
    std::string strSceneNameToLoad;              // empty: load nothing and stay
    loom::Ref<loom::Transform> trLogo;           // its image (and title) fade
    loom::Ref<loom::UIText> textLoadingPercent;
    bool bRequireUserInput = false;

    void Start() override;

private:
    void LoadScene();
    loom::Coroutine SceneLoad();
    loom::Coroutine AnimateLogoInOut(bool bIn);
    loom::Coroutine FadeLogo(float to);
    void SetLogoAlpha(float a);
    float LogoAlpha() const;
    void ShowPercent(float progress);

    loom::CoroutineHandle fade_;
};

}  // namespace loomline

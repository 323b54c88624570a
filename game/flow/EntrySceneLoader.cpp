// The entry scene's logo fades and the game scene's background load.
#include "game/flow/EntrySceneLoader.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/AsyncSceneLoad.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UIImage.h"

namespace loomline {

namespace {
// Drives the entry screen through coroutines begun in Start. SceneLoad runs the sequence: it
// starts the fade in, polls the load once a frame, starts the fade out, then waits before allowing
// activation. FadeLogo runs beside it as its own coroutine, so loading goes on while the logo
// fades. Successive fades are joined by the logo's current alpha, which a new fade takes as its
// start.
constexpr float kFadeSeconds = 1.0f;     // unscaled
constexpr float kActivateAfter = 1.0f;   // scaled, after "lets go..."
constexpr float kHeldProgress = 0.9f;
}  // namespace

void EntrySceneLoader::Start() {
    // Cleared only under the condition AnimateLogoInOut also tests; without an image no fade would
    // run to bring the inner graphics back.
    if (trLogo && trLogo->gameObject()->GetComponent<loom::UIImage>()) SetLogoAlpha(0);
    LoadScene();
}

void EntrySceneLoader::LoadScene() {
    if (!strSceneNameToLoad.empty()) StartCoroutine(SceneLoad());
}

// The logo's picture, and every graphic inside it (the title under the picture fades with it).
void EntrySceneLoader::SetLogoAlpha(float a) {
    if (!trLogo) return;
    for (loom::UIGraphic* g : trLogo->gameObject()->GetComponentsInChildren<loom::UIGraphic>(true)) g->color.a = a;
}

float EntrySceneLoader::LogoAlpha() const {
    const loom::UIImage* image = trLogo ? trLogo->gameObject()->GetComponent<loom::UIImage>() : nullptr;
    return image ? image->color.a : 0.0f;
}

// Starts from the alpha on screen, so an interrupted fade in does not jump: from 0.4 to 0, a
// quarter second in gives 0.3. The factor is pinned to 1 at the end, so the last step lands on the
// target.
loom::Coroutine EntrySceneLoader::FadeLogo(float to) {
    const float from = LogoAlpha();
    for (float t = 0; t < kFadeSeconds;) {
        co_await loom::NextFrame{};
        t += loom::Time::unscaledDeltaTime();
        SetLogoAlpha(from + (to - from) * (t < kFadeSeconds ? t / kFadeSeconds : 1.0f));
    }
}

// The fade runs on for its full second after this sequence has ended.
loom::Coroutine EntrySceneLoader::AnimateLogoInOut(bool bIn) {
    if (trLogo && trLogo->gameObject()->GetComponent<loom::UIImage>()) {
        // A new cross-fade takes over from one still running.
        if (fade_) StopCoroutine(fade_);
        fade_ = StartCoroutine(FadeLogo(bIn ? 1.0f : 0.0f));
    }
    co_await loom::NextFrame{};
}

// The cast truncates, so 0.456 shows as 45%.
void EntrySceneLoader::ShowPercent(float progress) {
    if (!textLoadingPercent) return;
    char buf[16];
    char* p = std::to_chars(buf, buf + 12, static_cast<int>(progress * 100)).ptr;
    *p++ = '%';
    textLoadingPercent->SetText({buf, static_cast<std::size_t>(p - buf)});
}

loom::Coroutine EntrySceneLoader::SceneLoad() {
    co_await AnimateLogoInOut(true);
    loom::AsyncSceneLoad* load = loom::SceneManager::LoadSceneAsync(strSceneNameToLoad);
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        ShowPercent(load->progress());
        if (load->progress() >= kHeldProgress) {
            if (textLoadingPercent) textLoadingPercent->SetText("lets go...");
            co_await AnimateLogoInOut(false);
            // Leaving the loop here keeps the fade out from restarting on later frames while the
            // load is held.
            break;
        }
        co_await loom::NextFrame{};
    }
    if (bRequireUserInput) co_await loom::WaitUntil{[] { return loom::Input::anyKey() || loom::Input::touchCount() > 0; }};
    co_await loom::WaitForSeconds{kActivateAfter};
    // Comes last because activation destroys the scene this component lives in.
    load->allowSceneActivation = true;
}

LOOM_COMPONENT(EntrySceneLoader) {
    r.Field("strSceneNameToLoad", &EntrySceneLoader::strSceneNameToLoad);
    r.Field("trLogo", &EntrySceneLoader::trLogo);
    r.Field("textLoadingPercent", &EntrySceneLoader::textLoadingPercent);
    r.Field("bRequireUserInput", &EntrySceneLoader::bRequireUserInput);
}

}  // namespace loomline

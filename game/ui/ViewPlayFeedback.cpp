// ViewPlayFeedback: the run's diamond counter with its flying icons, the pick-up pop-ups and the hit
// flash, all from pools made with the screen.
#include "game/ui/ViewPlayFeedback.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace loomline {

using loom::Vector2;

namespace {

constexpr float kPunchSeconds = 0.2f;
constexpr float kArcShare = 0.25f;       // a flight bows sideways by this share of its length
const loom::Color kDiamondPopup{0.2f, 0.85f, 0.95f, 1};
constexpr float kPopupLift = 60;        // reference units above where the pick-up met her
constexpr float kPopupSpread = 55;      // reference units between pop-ups side by side
constexpr float kMergeSeconds = 0.35f;  // a pick-up this soon after the last of its kind adds to its pop-up

bool Playing() { return GameMotor::Instance && GameMotor::Instance->IsPlaying(); }

void SetShown(loom::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

// Ages a piece by dt and says how far through its `seconds` it is (0 to 1).
float Age(float& age, float dt, float seconds) {
    age += dt;
    return std::min(age / std::max(seconds, 1e-3f), 1.0f);
}

}  // namespace

void ViewPlayFeedback::Awake() {
    flights_.assign(flyingDiamonds.size(), Flight{});
    popupStates_.assign(popups.size(), Popup{});
    canvas_ = GetComponentInParent<loom::Canvas>();
    if (loom::UIText* text = runDiamondText.get()) baseFontSize_ = text->fontSize;
    StopAll();
}

void ViewPlayFeedback::OnEnable() {
    if (GameMotor* m = GameMotor::Instance) subscriptions_ += m->OnPrepareNewGame.Add(this, &ViewPlayFeedback::OnPrepareNewGame);
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get()) {
        subscriptions_ += hub->OnDiamondAmountChanged.Add(this, &ViewPlayFeedback::OnDiamondAmountChanged);
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &ViewPlayFeedback::OnBallOfRopeCollected);
        subscriptions_ += hub->OnObstacleHit.Add(this, &ViewPlayFeedback::OnObstacleHit);
    }
}

void ViewPlayFeedback::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

// ---- events ----------------------------------------------------------------------------------------

void ViewPlayFeedback::OnPrepareNewGame(bool) {
    StopAll();
    run_ = 0;
    ShowCount(0);
}

// A rise while the run plays flies an icon per diamond from where she took it; anything else (the reset
// to 0, a count announced outside a run) is shown at once.
void ViewPlayFeedback::OnDiamondAmountChanged(int amount) {
    const int gained = amount - run_;
    run_ = std::max(amount, 0);
    Vector2 at;
    if (gained <= 0 || !Playing() || !PickupOnScreen(at)) {
        StopAll();
        ShowCount(run_);
        return;
    }
    StartPopup(at, PopupKind::Diamond, kDiamondPopup);
    for (int i = 0; i < gained; ++i) StartFlight(at);
}

void ViewPlayFeedback::OnBallOfRopeCollected(loom::Color newColor) {
    Vector2 at;
    if (Playing() && PickupOnScreen(at)) StartPopup(at, PopupKind::Yarn, newColor);
}

void ViewPlayFeedback::OnObstacleHit() {
    if (!hitFlash) return;
    flashAge_ = 0;
    SetShown(hitFlash.get(), true);
    AnimateFlash(0);
}

// ---- the pieces ------------------------------------------------------------------------------------

void ViewPlayFeedback::ShowCount(int n) {
    shown_ = n;
    if (loom::UIText* text = runDiamondText.get()) text->SetNumber(n);
}

void ViewPlayFeedback::Land() {
    ShowCount(std::min(shown_ + 1, run_));
    punchAge_ = 0;
}

void ViewPlayFeedback::StartFlight(Vector2 from) {
    for (std::size_t k = 0; k < flights_.size(); ++k) {
        const std::size_t i = (nextFlight_ + k) % flights_.size();
        loom::UIRect* icon = flyingDiamonds[i].get();
        if (flights_[i].age >= 0 || !icon) continue;
        flights_[i] = {from, 0};
        nextFlight_ = (i + 1) % flights_.size();
        SetShown(icon, true);
        Place(*icon, from);
        return;
    }
    Land();  // every icon is in the air: count this one at once
}

void ViewPlayFeedback::StartPopup(Vector2 at, PopupKind kind, loom::Color color) {
    if (popupStates_.empty()) return;
    for (std::size_t i = 0; i < popupStates_.size(); ++i) {
        Popup& p = popupStates_[i];
        if (p.age < 0 || p.age > kMergeSeconds || p.kind != kind) continue;
        ++p.count;
        p.age = 0;
        p.color = color;
        Label(i);
        return;
    }
    const std::size_t i = nextPopup_;  // the oldest one gives way
    nextPopup_ = (i + 1) % popupStates_.size();
    if (!popups[i]) return;
    // Pop-ups close in time start from the same spot: each takes its own lane (left, middle, right in
    // turn) so they do not print over one another.
    const float lane = static_cast<float>(static_cast<int>(i % 3) - 1) * kPopupSpread * Unit();
    popupStates_[i] = {at + Vector2{lane, 0}, 0, color, kind, 1};
    Label(i);
    SetShown(popups[i].get(), true);
    AnimatePopups(0);
}

void ViewPlayFeedback::Label(std::size_t i) {
    const Popup& p = popupStates_[i];
    char label[24] = "+";
    char* end = label + 1;
    if (p.kind == PopupKind::Diamond || p.count > 1)
        end = std::to_chars(end, label + sizeof label - 6, p.count).ptr;
    if (p.kind == PopupKind::Yarn) end = std::copy_n(p.count > 1 ? " YARN" : "YARN", p.count > 1 ? 5 : 4, end);
    popups[i]->SetText(std::string_view(label, static_cast<std::size_t>(end - label)));
}

void ViewPlayFeedback::StopAll() {
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        flights_[i].age = -1;
        SetShown(flyingDiamonds[i].get(), false);
    }
    for (std::size_t i = 0; i < popupStates_.size(); ++i) {
        popupStates_[i].age = -1;
        SetShown(popups[i].get(), false);
    }
    punchAge_ = -1;
    if (loom::UIText* text = runDiamondText.get()) text->fontSize = baseFontSize_;
}

// The pools sit in a full-screen holder and are anchored to its bottom-left corner, so a position in
// pixels is that many reference units over the canvas's scale.
void ViewPlayFeedback::Place(loom::UIRect& rect, Vector2 pixels) const { rect.anchoredPosition = pixels / Unit(); }

float ViewPlayFeedback::Unit() const {
    const loom::Canvas* canvas = canvas_.get();
    const float unit = canvas ? canvas->ScaleFor(loom::Screen::width(), loom::Screen::height()) : 1.0f;
    return unit > 0 ? unit : 1.0f;
}

bool ViewPlayFeedback::PickupOnScreen(Vector2& pixels) const {
    const loom::Camera* camera = loom::Camera::main();
    const PlayerController* player = PlayerController::Instance;
    if (!camera || !player) return false;
    const loom::Vector3 p = camera->WorldToScreenPoint(player->ContactPoint());
    if (p.z <= 0) return false;  // behind the camera
    pixels = {p.x, p.y};
    return true;
}

// ---- every frame -----------------------------------------------------------------------------------

void ViewPlayFeedback::Update() {
    const float dt = loom::Time::deltaTime();
    AnimateFlights(dt);
    AnimatePopups(dt);
    AnimateFlash(dt);
    loom::UIText* text = runDiamondText.get();
    if (punchAge_ < 0 || !text) return;
    const float t = Age(punchAge_, dt, kPunchSeconds);
    text->fontSize = baseFontSize_ * (1 + (punchScale - 1) * std::sin(t * loom::Mathf::PI));
    if (t >= 1) punchAge_ = -1;
}

// An icon bows out to the side on its way up to the counter, then the counter ticks.
void ViewPlayFeedback::AnimateFlights(float dt) {
    const loom::UIRect* target = runDiamondIcon.get();
    if (!target) return;
    const Vector2 to = target->screenRect().center();
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        loom::UIRect* icon = flyingDiamonds[i].get();
        if (f.age < 0 || !icon) continue;
        const float t = Age(f.age, dt, flightSeconds);
        const Vector2 path = to - f.from;
        const Vector2 side{-path.y * kArcShare, path.x * kArcShare};
        Place(*icon, f.from + path * EaseOut(t) + side * std::sin(t * loom::Mathf::PI));
        if (t < 1) continue;
        f.age = -1;
        SetShown(icon, false);
        Land();
    }
}

void ViewPlayFeedback::AnimatePopups(float dt) {
    const float unit = Unit();
    for (std::size_t i = 0; i < popupStates_.size(); ++i) {
        Popup& p = popupStates_[i];
        loom::UIText* text = popups[i].get();
        if (p.age < 0 || !text) continue;
        const float t = Age(p.age, dt, popupSeconds);
        const float lift = kPopupLift + popupRise * EaseOut(t);
        if (loom::UIRect* rect = text->gameObject()->GetComponent<loom::UIRect>()) Place(*rect, p.at + Vector2{0, lift * unit});
        loom::Color c = p.color;
        c.a = 1 - t * t;
        text->color = c;
        text->outlineColor.a = c.a * 0.8f;
        if (t < 1) continue;
        p.age = -1;
        SetShown(text, false);
    }
}

void ViewPlayFeedback::AnimateFlash(float dt) {
    loom::UIImage* flash = hitFlash.get();
    if (flashAge_ < 0 || !flash) return;
    const float t = Age(flashAge_, dt, flashSeconds);
    flash->color.a = flashAlpha * (1 - t);
    if (t < 1) return;
    flashAge_ = -1;
    SetShown(flash, false);
}

LOOM_COMPONENT(ViewPlayFeedback) {
    r.Field("runDiamondText", &ViewPlayFeedback::runDiamondText);
    r.Field("runDiamondIcon", &ViewPlayFeedback::runDiamondIcon);
    r.Field("flyingDiamonds", &ViewPlayFeedback::flyingDiamonds);
    r.Field("popups", &ViewPlayFeedback::popups);
    r.Field("hitFlash", &ViewPlayFeedback::hitFlash);
    r.Field("flightSeconds", &ViewPlayFeedback::flightSeconds);
    r.Field("popupSeconds", &ViewPlayFeedback::popupSeconds);
    r.Field("popupRise", &ViewPlayFeedback::popupRise);
    r.Field("flashSeconds", &ViewPlayFeedback::flashSeconds);
    r.Field("flashAlpha", &ViewPlayFeedback::flashAlpha);
    r.Field("punchScale", &ViewPlayFeedback::punchScale);
}

}  // namespace loomline

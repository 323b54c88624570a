// ViewPlayFeedback: the play screen's live answer to what the player does, beside the screen's own
// labels (which show the stored total and stay as they are): a counter of this run's diamonds that
// ticks as each diamond's icon, flying up from where she took it, lands on it; a small pop-up where a
// yarn ball or a diamond is taken ("+1", "+YARN"; pick-ups in quick succession add up in one pop-up:
// "+3", "+2 YARN"); and a short flash of the screen when she hits an obstacle.
//
// Every moving piece is made with the screen and reused: a few flying icons and pop-ups used in turn,
// each frame only moving and fading them, so nothing is allocated while a run plays. When every icon
// is already in flight, the counter ticks at once. The counter reads the run's diamonds as the level
// manager announces them: 0 at every preparation, then each pick-up's running total.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Canvas;
class UIImage;
class UIRect;
class UIText;
}  // namespace loom

namespace loomline {

class LevelController;

class ViewPlayFeedback : public loom::Component {
public:
    // Scene data.
    loom::Ref<loom::UIText> runDiamondText;      // the run's count
    loom::Ref<loom::UIRect> runDiamondIcon;      // where the flying icons land
    std::vector<loom::Ref<loom::UIRect>> flyingDiamonds;
    std::vector<loom::Ref<loom::UIText>> popups;
    loom::Ref<loom::UIImage> hitFlash;           // full screen, shown only while it fades
    float flightSeconds = 0.55f;
    float popupSeconds = 0.75f;
    float popupRise = 80;                        // reference units over a pop-up's life
    float flashSeconds = 0.3f;
    float flashAlpha = 0.35f;
    float punchScale = 1.35f;                    // the counter's text at the moment an icon lands

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPrepareNewGame(bool bIsRematch);
    void OnDiamondAmountChanged(int amount);
    void OnBallOfRopeCollected(loom::Color newColor);
    void OnObstacleHit();

    // The count the counter shows (its icons still in flight not yet counted).
    int shownDiamonds() const { return shown_; }
    int runDiamonds() const { return run_; }

private:
    struct Flight {
        loom::Vector2 from;     // pixels
        float age = -1;         // seconds; below 0: not flying
    };
    enum class PopupKind { Diamond, Yarn };
    struct Popup {
        loom::Vector2 at;       // pixels
        float age = -1;
        loom::Color color;
        PopupKind kind = PopupKind::Diamond;
        int count = 0;          // pick-ups it stands for
    };

    void ShowCount(int n);
    void Land();
    void StartFlight(loom::Vector2 from);
    void StartPopup(loom::Vector2 at, PopupKind kind, loom::Color color);
    void Label(std::size_t popup);
    void StopAll();
    void Place(loom::UIRect& rect, loom::Vector2 pixels) const;
    float Unit() const;
    bool PickupOnScreen(loom::Vector2& pixels) const;
    void AnimateFlights(float dt);
    void AnimatePopups(float dt);
    void AnimateFlash(float dt);

    loom::Ref<LevelController> hub_;
    loom::Ref<loom::Canvas> canvas_;
    std::vector<Flight> flights_;   // one per flying icon, sized once
    std::vector<Popup> popupStates_;
    std::size_t nextFlight_ = 0, nextPopup_ = 0;
    int run_ = 0;                   // the run's diamonds as last announced
    int shown_ = 0;                 // what the counter shows
    float flashAge_ = -1;
    float punchAge_ = -1;
    float baseFontSize_ = 0;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

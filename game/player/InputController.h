// InputController: the finger (the mouse on the desktop and in the editor) as the game's one control, a
// horizontal drag. It reports the start and end of every touch, the first touch of a run (which starts
// the walk), and, every frame a finger is held during a run, how far it moved sideways since the last
// frame, scaled to the screen width: 2 × pixels ÷ joystickMaxMove, positive to the right.
//
// An ordinary component of the game scene; its four events are class-wide, so listeners subscribe
// without a reference to it. The scene holds exactly one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class InputController : public loom::Component {
public:
    using LevelManagingActions = loom::Event<>;
    using InputActions = loom::Event<float>;
    using TouchActions = loom::Event<>;

    // Class-wide, once per engine context: one session's touches never reach another session's character.
    static inline loom::PerContext<LevelManagingActions> OnGameStarted;  // the first touch of a run begins
    static inline loom::PerContext<InputActions> OnInputChanged;         // the drag step every held frame; 0 when a touch ends
    static inline loom::PerContext<TouchActions> OnTouchStarted;         // after OnGameStarted when both are raised
    static inline loom::PerContext<TouchActions> OnTouchFinished;        // a touch ends, or the run finishes under a finger

    // Pixels of sideways movement within one frame that report a step of 2, for a 1080-pixel-wide
    // screen; rescaled to the real width on the first frame.
    float joystickMaxMove = 1000.0f;
    loom::Vector2 startingJoystickPos;  // pointer position at the previous step (pixels)
    bool isGameEnded = false;
    bool isGameStarted = false;
    bool isTouchStarted = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void GameEnded(bool isLevelPassed);
    void OnPrepareNewGame(bool bIsRematch);

private:
    void ReadMouse();
    void ReadTouch();
    void TouchStarted();
    void GetInputAccordingToJoystick();
    void TouchFinished();
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline

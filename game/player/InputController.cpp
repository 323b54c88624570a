// InputController: touches (or the mouse) into the drag step and the touch events.
#include "game/player/InputController.h"

#include "game/common/ExtensionMethods.h"
#include "game/flow/GameMotor.h"
#include "platform/core/Application.h"
#include "platform/data/Reflect.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace loomline {

using loom::Application;
using loom::Input;
using loom::RuntimePlatform;

namespace {

constexpr float kReferenceWidth = 1080.0f;  // the drag scale is authored for a screen this wide

// The mouse stands in for the finger where there is no touch screen: the editor and the desktop window.
bool ReadsMouse() {
    const RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::Editor || p == RuntimePlatform::Desktop;
}
// Phones, and the browser build, which is played on phones.
bool ReadsTouch() {
    const RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone || p == RuntimePlatform::WebGL;
}

// On a touch screen the pointer is the first finger; elsewhere the mouse.
loom::Vector2 PointerPosition() {
    if (ReadsTouch() && Input::touchCount() > 0) return Input::GetTouch(0).position;
    return Input::mousePosition();
}

}  // namespace

void InputController::OnEnable() {
    if (GameMotor* motor = GameMotor::Instance) {
        subscriptions_ += motor->OnFinishGame.Add(this, &InputController::GameEnded);
        subscriptions_ += motor->OnPrepareNewGame.Add(this, &InputController::OnPrepareNewGame);
    }
}

void InputController::OnDisable() {
    subscriptions_.Clear();
}

void InputController::Start() {
    joystickMaxMove = ExtensionMethods::Remap(joystickMaxMove, 0, kReferenceWidth, 0,
                                              static_cast<float>(loom::Screen::width()));
}

void InputController::Update() {
    ReadMouse();
    ReadTouch();
}

// Only frames in which the button is held or was let go: moving the mouse with the button up is no drag.
void InputController::ReadMouse() {
    if (!ReadsMouse()) return;
    if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) return;
    if (Input::GetMouseButtonDown(0)) TouchStarted();
    if (isGameStarted && !isGameEnded) GetInputAccordingToJoystick();
    if (Input::GetMouseButtonUp(0)) TouchFinished();
}

// Only the first finger steers; a cancelled touch does not finish.
void InputController::ReadTouch() {
    if (!ReadsTouch() || Input::touchCount() == 0) return;
    if (Input::GetTouch(0).phase == loom::TouchPhase::Began) TouchStarted();
    if (isGameStarted && !isGameEnded) GetInputAccordingToJoystick();
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == loom::TouchPhase::Ended) TouchFinished();
}

void InputController::TouchStarted() {
    if (isGameEnded) return;
    isTouchStarted = true;
    if (!isGameStarted) {
        isGameStarted = true;
        OnGameStarted->Raise();
    }
    startingJoystickPos = PointerPosition();
    OnTouchStarted->Raise();
}

// A relative step: the sideways pixels since the last frame, scaled; a resting finger reports 0.
void InputController::GetInputAccordingToJoystick() {
    const loom::Vector2 position = PointerPosition();
    const float dx = (position.x - startingJoystickPos.x) / joystickMaxMove;
    OnInputChanged->Raise(dx * 2.0f);
    startingJoystickPos = position;
}

// No guard: every release is reported, also after the run has finished.
void InputController::TouchFinished() {
    isTouchStarted = false;
    OnInputChanged->Raise(0.0f);
    OnTouchFinished->Raise();
}

void InputController::GameEnded(bool) {
    isGameEnded = true;
    TouchFinished();
}

void InputController::OnPrepareNewGame(bool) {
    isGameEnded = false;
    isGameStarted = false;
    isTouchStarted = false;
}

LOOM_COMPONENT(InputController) {
    r.Field("joystickMaxMove", &InputController::joystickMaxMove);
}

}  // namespace loomline

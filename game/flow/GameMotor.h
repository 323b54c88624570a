// GameMotor: the life of one run. It owns the game state, the only operations that move it (prepare,
// start, pause, resume, finish, exit), the events raised on the way, and the choice of the random seed
// of the level about to be built. Everything else learns about the run by subscribing to these events.
//
// Single instance (GameMotor::Instance, set in Awake). Runs with LevelManager and UIManager before every
// ordinary component, so those subscribe first. Within that early group it comes first of all (order -2
// against their -1), whatever the order of objects in the scene file: LevelManager's hub and run data
// and the views subscribe to it while they are created, and with the state machine created after them
// they would find no instance, subscribe to nothing and no level would ever be built.
#pragma once

#include "game/flow/GameState.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace loomline {

class GameMotor : public loom::Component {
public:
    static constexpr int kExecutionOrder = -2;
    static inline loom::PerContext<GameMotor*> Instance;

    using OnStateChangeDelegate = loom::Event<GameState, GameState>;
    using OnPrepareNewGameDelegate = loom::Event<bool>;
    using OnReadyToRunDelegate = loom::Event<>;
    using OnStartGameDelegate = loom::Event<>;
    using OnFinishGameDelegate = loom::Event<bool>;
    using OnExitGameDelegate = loom::Event<>;

    // Only ever changed through SetState.
    GameState gameState = GameState::NONE;

    OnStateChangeDelegate OnStateChange;        // (old, new), on every SetState
    OnPrepareNewGameDelegate OnPrepareNewGame;  // (bIsRematch), while PREPARING_NEW_GAME
    OnReadyToRunDelegate OnReadyToRun;
    OnStartGameDelegate OnStartGame;            // while STARTING_TO_RUN
    OnFinishGameDelegate OnFinishGame;          // (bWin), once per run
    OnExitGameDelegate OnExitGame;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsPlaying() const;
    void SetState(GameState gs);
    void PrepareNewGame(bool bIsRematch);
    void StartGame();
    void StartGameInstantly(bool bIsRematch);
    void PauseGame();
    void ResumeGame();
    void FinishGame(bool bWin);
    void ExitGame(bool bPrepareNewGame);

private:
    void GetAndSetSeed();
    void HoldTimeWhilePaused(GameState old, GameState gs);

    float timeScaleBeforePause_ = 1.0f;
};

}  // namespace loomline

// GameMotor: the life of one run. It owns the game state, the only operations that move it (prepare,
// start, pause, resume, finish, exit), the events raised on the way, and the choice of the random seed
// of the level about to be built. Everything else learns about the run by subscribing to these events.
//
// Single instance (GameMotor::Instance, set in Awake). Runs at execution order -1 with LevelManager and
// UIManager, so those subscribe before ordinary components. The game scene lists GameMotor first, so
// the instance exists when LevelManager's hub and run data subscribe during its creation.
#pragma once

#include "game/flow/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace loomline {

class GameMotor : public loom::Component {
public:
    static constexpr int kExecutionOrder = -1;
    static inline GameMotor* Instance = nullptr;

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

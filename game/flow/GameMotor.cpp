// GameMotor: state changes, their guards and the level seed.
#include "game/flow/GameMotor.h"

#include "game/flow/LevelManager.h"
#include "game/profile/PlayerStatsManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Random.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/data/Reflect.h"

namespace loomline {

using loom::Log;

namespace {
constexpr const char* kSeedKey = "seed";
}  // namespace

void GameMotor::Awake() { Instance = this; }

void GameMotor::OnDestroy() {
    if (gameState == GameState::PAUSED) loom::Time::setTimeScale(timeScaleBeforePause_);
    if (Instance == this) Instance = nullptr;
}

void GameMotor::Start() { loom::Application::setTargetFrameRate(60); }

bool GameMotor::IsPlaying() const {
    return gameState == GameState::PLAYING || gameState == GameState::PLAYING_TUTORIAL;
}

// No equality test: setting the current state again still tells every listener.
void GameMotor::SetState(GameState gs) {
    Log::Infof("<color='white'>GameMotor.SetState</color>: {}", ToString(gs));
    GameState old = gameState;
    gameState = gs;
    HoldTimeWhilePaused(old, gs);
    OnStateChange.Raise(old, gs);
}

// A paused game stands still: scaled time stops (the character's step, physics, timed sequences on game
// time) until the state leaves PAUSED by any way — resume, exit or a finish — and the interface keeps
// animating on unscaled time meanwhile.
void GameMotor::HoldTimeWhilePaused(GameState old, GameState gs) {
    if (gs == GameState::PAUSED && old != GameState::PAUSED) {
        timeScaleBeforePause_ = loom::Time::timeScale();
        loom::Time::setTimeScale(0);
    } else if (old == GameState::PAUSED && gs != GameState::PAUSED) {
        loom::Time::setTimeScale(timeScaleBeforePause_);
    }
}

void GameMotor::PrepareNewGame(bool bIsRematch) {
    Log::Info("<color='cyan'>GameMotor.PrepareNewGame</color>");
    if (gameState == GameState::READY_TO_RUN) return;  // a prepared level is not prepared again
    SetState(GameState::PREPARING_NEW_GAME);
    OnPrepareNewGame.Raise(bIsRematch);
    SetState(GameState::READY_TO_RUN);
    OnReadyToRun.Raise();
}

void GameMotor::StartGame() {
    Log::Info("<color='cyan'>GameMotor.StartGame</color>");
    if (gameState != GameState::READY_TO_RUN) return;
    SetState(GameState::STARTING_TO_RUN);
    OnStartGame.Raise();
    SetState(GameState::PLAYING);
}

void GameMotor::StartGameInstantly(bool bIsRematch) {
    Log::Info("<color='cyan'>GameMotor.StartGameInstantly</color>");
    GetAndSetSeed();
    PrepareNewGame(bIsRematch);
    StartGame();
}

void GameMotor::PauseGame() {
    Log::Info("<color='cyan'>GameMotor.PauseGame</color>");
    if (!IsPlaying()) return;
    SetState(GameState::PAUSED);
}

void GameMotor::ResumeGame() {
    Log::Info("<color='cyan'>GameMotor.ResumeGame</color>");
    if (gameState != GameState::PAUSED) return;
    SetState(GameState::RESUMING);
    SetState(GameState::PLAYING);
}

// Only the first finish of a run counts; it is accepted from any other state.
void GameMotor::FinishGame(bool bWin) {
    Log::Info("<color='cyan'>GameMotor.FinishGame</color>");
    if (gameState == GameState::FINISHED) return;
    SetState(GameState::FINISHED);
    OnFinishGame.Raise(bWin);
}

// Leaves the run without choosing a seed: the next level is built from wherever the generator stands.
void GameMotor::ExitGame(bool bPrepareNewGame) {
    Log::Info("<color='cyan'>GameMotor.ExitGame</color>");
    SetState(GameState::NONE);
    OnExitGame.Raise();
    if (bPrepareNewGame) PrepareNewGame(false);
}

// Level n+1 uses seeds[n]. The stored seed survives retries of the same level, so a failed level is
// rebuilt with the same random choices; completing a level stores 0, and the next level takes its own.
void GameMotor::GetAndSetSeed() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    loom::KeyValueStore& store = loom::KeyValueStore::Main();
    const int n = PlayerStatsManager::GetMaxFinishedLevel();  // already read as a usable value, 0 or more
    if (n >= static_cast<int>(levels->seeds.size())) return;  // beyond the table: left unseeded
    int seed = store.GetInt(kSeedKey, 0);
    if (seed == 0) {
        seed = levels->seeds[static_cast<std::size_t>(n)];
        store.SetInt(kSeedKey, seed);
    }
    loom::Random::InitState(seed);
    Log::Infof("rnd SEED:   {}", loom::Random::seed());
    Log::Infof("SEED:   {}", seed);
}

LOOM_COMPONENT(GameMotor) {}

}  // namespace loomline

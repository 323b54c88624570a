// GameMeshes: the name → generator table of the game's meshes.
#include "game/presentation/meshes/GameMeshes.h"

#include <memory>
#include <utility>

#include "game/presentation/meshes/CharacterMeshes.h"
#include "game/presentation/meshes/CollectibleMeshes.h"
#include "game/presentation/meshes/DoorMeshes.h"
#include "game/presentation/meshes/EffectMeshes.h"
#include "game/presentation/meshes/ObstacleMeshes.h"
#include "game/presentation/meshes/TrackMeshes.h"
#include "platform/render/MeshLibrary.h"

namespace loomline {

namespace {

using Generator = std::unique_ptr<loom::Mesh> (*)();

// Held as a function-local static because kRegistered below asks for it during static
// initialisation; it is built on the first call, so it exists whoever asks first. RegisterAll and
// Names both read it, so a new mesh needs just one row here.
const std::vector<std::pair<std::string, Generator>>& Table() {
    // The rows hold plain function pointers, so filling the table builds no mesh.
    static const std::vector<std::pair<std::string, Generator>> table = {
        {"CharacterBody", &CharacterMeshes::Body},    {"CharacterBodyFar", &CharacterMeshes::BodyFar},
        {"DressQuad", &CharacterMeshes::DressQuad},
        {"Platform", &TrackMeshes::Platform},         {"FinishStep", &TrackMeshes::FinishStep},
        {"Podium", &TrackMeshes::Podium},             {"YarnBall", &CollectibleMeshes::YarnBall},
        {"YarnBallShadow", &CollectibleMeshes::YarnBallShadow},
        {"Diamond", &CollectibleMeshes::Diamond},     {"ObstacleBlock", &ObstacleMeshes::Block},
        {"ObstacleRoller", &ObstacleMeshes::Roller},  {"ObstacleSpinner", &ObstacleMeshes::Spinner},
        {"ObstacleHammer", &ObstacleMeshes::Hammer},  {"ObstaclePillar", &ObstacleMeshes::Pillar},
        {"DoorFrame", &DoorMeshes::Frame},            {"DoorPanel", &DoorMeshes::Panel},
        {"SignCorrect", &DoorMeshes::SignCorrect},    {"SignWrong", &DoorMeshes::SignWrong},
        {"Scissors", &EffectMeshes::Scissors},        {"Skewer", &EffectMeshes::Skewer},
        {"SkewerPack", &EffectMeshes::SkewerPack},    {"ClothPiece", &EffectMeshes::ClothPiece},
        {"ClothStrip", &EffectMeshes::ClothStrip},    {"RopePiece", &EffectMeshes::RopePiece},      {"SuctionFan", &EffectMeshes::SuctionFan},
    };
    return table;
}

// The initialiser is what matters here, not the value: it runs the registration during static
// initialisation, before other code of the game has to ask for a mesh by name.
const bool kRegistered = GameMeshes::RegisterAll();

}  // namespace

bool GameMeshes::RegisterAll() {
    // Each call hands every row to the library again, in table order.
    for (const auto& [name, generator] : Table()) loom::MeshLibrary::Register(name, generator);
    return true;
}

const std::vector<std::string>& GameMeshes::Names() {
    // The lambda runs once, on the first call, so the returned reference stays good and later
    // calls copy nothing. Names keep the table's order, "CharacterBody" first and "SuctionFan"
    // last.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& entry : Table()) n.push_back(entry.first);
        return n;
    }();
    return names;
}

}  // namespace loomline

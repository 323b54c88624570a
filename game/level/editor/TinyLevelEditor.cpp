// TinyLevelEditor: platforms, props, undo and the camera of the level editing tool.
#include "game/level/editor/TinyLevelEditor.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <fmt/format.h>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelManager.h"
#include "game/level/AirBallOfRopesColorSetter.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PrebuiltLevelController.h"
#include "game/level/editor/LevelTemplateSaver.h"
#include "game/player/InputController.h"
#include "game/presentation/CamFollower.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/Reflect.h"
#include "platform/data/TemplateLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIText.h"

namespace loomline {

LOOM_ENUM(SpawnBrush, NONE, Collectible, Obstacle, Diamond, Stair)

// The tool is added to a game scene that is already loaded, before its first frame: from here on it
// builds the levels, and the game's touch input waits for a run to try.
void TinyLevelEditor::Awake() {
    Instance = this;
    LevelBuilder::Install(this);
    gameInput_ = scene()->FindObjectOfType<InputController>();
    SetGameInput(false);
}

void TinyLevelEditor::OnEnable() {
    if (GameMotor* motor = GameMotor::Instance) finishGame_ = motor->OnFinishGame.Add(this, &TinyLevelEditor::OnFinishGame);
}

void TinyLevelEditor::OnDisable() { finishGame_.Reset(); }

void TinyLevelEditor::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    LevelBuilder::Uninstall(this);
    if (!LevelBuilder::Instance && LevelSpawner::Instance) LevelBuilder::Install(LevelSpawner::Instance);
    DropTrialTemplate();
}

void TinyLevelEditor::Start() {
    // The follower would pull the camera back to the character every frame (this one too: it is
    // switched off before its destroy at the end of the frame).
    if (CamFollower* follower = CamFollower::Instance) {
        follower->setEnabled(false);
        loom::Destroy(follower);
    }
    if (loom::Camera* cam = loom::Camera::main()) {
        camObj = cam->gameObject();
        cam->transform()->setPosition(kEditCameraPosition);
        cam->transform()->setRotation(loom::Quaternion::Euler(kEditCameraEuler));
    }
    spawnedPlatformsList.clear();
    ctrlZObjectsList.clear();
    levelTranform = scene()->CreateGameObject("Level")->transform();
    choosenProp = SpawnBrush::NONE;
    const int layer = loom::LayerMask::NameToLayer(spawnableLayerNames.front());
    spawnableLayer = layer < 0 ? 0u : 1u << layer;
    if (const loom::GameObject* opened = openedTemplate.get()) OpenTemplate(*opened);
    ShowHelpLine();
}

// What the tool places itself (platforms and props) carries nothing but its pose in a file, so it is
// cloned from its template again and saved as an instance of it; anything else is copied as it is.
const loom::GameObject& TinyLevelEditor::FreshSource(const loom::GameObject& original) const {
    const loom::GameObject* from = original.clonedFrom();
    for (const loom::GameObject* own : {platformTemplate.get(), ballOfRopeTemplate.get(), obstacleTemplate.get(),
                                        diamondTemplate.get(), stairTemplate.get()})
        if (own && from == own) return *own;
    return original;
}

// The saved extras are left out: the start ground ("Start"), the fall zones at the drops and the end
// marker are made again from the platforms when the track is saved.
void TinyLevelEditor::OpenTemplate(const loom::GameObject& level) {
    const auto* controller = level.GetComponent<PrebuiltLevelController>();
    const loom::Transform* marker = controller ? controller->lastFallPlatformTransform.get() : nullptr;
    for (const loom::Transform* child : level.transform()->children()) {
        const loom::GameObject& original = *child->gameObject();
        if (child == marker || original.name() == "Start" || original.name().rfind("Drop", 0) == 0) continue;
        loom::GameObject* copy = scene()->Instantiate(FreshSource(original), levelTranform.get());
        KeepYarnColor(original, *copy);
        const loom::Transform* from = original.transform();
        copy->transform()->setLocalPosition(from->localPosition());
        copy->transform()->setLocalRotation(from->localRotation());
        copy->transform()->setLocalScale(from->localScale());
        if (LevelTemplateSaver::IsCloneOf(*copy, platformTemplate.get())) spawnedPlatformsList.emplace_back(copy);
    }
}

// A ball made again from its template takes the colour the file gave it.
void TinyLevelEditor::KeepYarnColor(const loom::GameObject& original, loom::GameObject& copy) {
    const auto* from = original.GetComponent<AirBallOfRopesColorSetter>();
    auto* to = copy.GetComponent<AirBallOfRopesColorSetter>();
    if (from && to) to->clothColorIndex = from->clothColorIndex;
}

void TinyLevelEditor::ShowHelpLine() {
    const loom::GameObject* original = helpLineTemplate.get();
    loom::GameObject* canvas = loom::GameObject::Find("UI");
    if (!original || !canvas) return;
    helpLine = scene()->Instantiate(*original, canvas->transform())->GetComponent<loom::UIText>();
    UpdateHelpLine();
}

void TinyLevelEditor::UpdateHelpLine() {
    shownBrush_ = choosenProp;
    loom::UIText* text = helpLine.get();
    if (!text) return;
    if (trying()) {
        text->SetText("TRYING THE TRACK - P back to editing\nL fails the run, W completes it");
        return;
    }
    static constexpr const char* kBrushNames[] = {"NONE", "YARN BALL", "OBSTACLE", "DIAMOND", "STAIR"};
    const auto brush = static_cast<std::size_t>(choosenProp);
    text->SetText(fmt::format("BRUSH: {} - click places, Z undoes\n"
                              "1 platform  2 remove  3 yarn  4 obstacle\n"
                              "5 diamond  6 stair  keypad -/+ height\n"
                              "wheel, right-drag: camera  S save  Y\n"
                              "P play the track  B the bot plays it",
                              brush < std::size(kBrushNames) ? kBrushNames[brush] : "?"));
}

void TinyLevelEditor::Update() {
    if (trying()) {
        if (loom::Input::GetKeyDown(loom::KeyCode::P)) BackToEditing();
        return;
    }
    if (loom::Application::isEditor()) ReadMouse();
    if (loom::GameObject* cam = camObj.get()) {
        loom::Transform* t = cam->transform();
        loom::Vector3 p = t->position();
        p.y += loom::Input::mouseScrollDelta().y * moveSpeed;
        t->setPosition(p);
    }
    ReadKeys();
    if (choosenProp != shownBrush_) UpdateHelpLine();
}

void TinyLevelEditor::ReadMouse() {
    for (int button = 0; button < 3; ++button) {
        if (loom::Input::GetMouseButtonDown(button)) TouchStarted(button);
        if (loom::Input::GetMouseButton(button)) Touching(button);
    }
}

void TinyLevelEditor::ReadKeys() {
    using loom::Input;
    using loom::KeyCode;
    if (Input::GetKeyDown(KeyCode::Alpha1)) {
        SpawnPlatform();
        choosenProp = SpawnBrush::NONE;
    }
    if (Input::GetKeyDown(KeyCode::Alpha2)) {
        RemoveLastPlatform();
        choosenProp = SpawnBrush::NONE;
    }
    if (Input::GetKeyDown(KeyCode::Alpha3)) choosenProp = SpawnBrush::Collectible;
    if (Input::GetKeyDown(KeyCode::Alpha4)) choosenProp = SpawnBrush::Obstacle;
    if (Input::GetKeyDown(KeyCode::Alpha5)) choosenProp = SpawnBrush::Diamond;
    if (Input::GetKeyDown(KeyCode::Alpha6)) choosenProp = SpawnBrush::Stair;
    if (Input::GetKeyDown(KeyCode::KeypadPlus)) MoveLastPlatform(true);
    if (Input::GetKeyDown(KeyCode::KeypadMinus)) MoveLastPlatform(false);
    if (Input::GetKeyDown(KeyCode::Z)) RemoveLastSpawnedObject();
    if (Input::GetKeyDown(KeyCode::S)) SaveTrack();
    if (Input::GetKeyDown(KeyCode::P)) TryTrack(botPlaysTrials);
    else if (Input::GetKeyDown(KeyCode::B)) TryTrack(true);
}

loom::GameObject* TinyLevelEditor::NewestPlatform() const {
    return spawnedPlatformsList.empty() ? nullptr : spawnedPlatformsList.back().get();
}

void TinyLevelEditor::SpawnPlatform() {
    const loom::GameObject* original = platformTemplate.get();
    if (!original) return;
    const loom::GameObject* newest = NewestPlatform();
    const loom::Vector3 at = newest ? newest->transform()->position() + loom::Vector3(0, 0, walkPlatformZLength)
                                    : loom::Vector3(0, kPlatformY, startPlatformPosZ);
    loom::GameObject* platform =
        scene()->Instantiate(*original, at, loom::Quaternion::identity(), levelTranform.get());
    spawnedPlatformsList.emplace_back(platform);
}

void TinyLevelEditor::RemoveLastPlatform() {
    if (spawnedPlatformsList.empty()) return;
    loom::Destroy(spawnedPlatformsList.back().get());
    spawnedPlatformsList.pop_back();
}

// A platform goes down without limit and back up no higher than the one before it.
void TinyLevelEditor::MoveLastPlatform(bool isUpwards) {
    loom::GameObject* newest = NewestPlatform();
    if (!newest) return;
    loom::Transform* t = newest->transform();
    if (isUpwards) {
        if (spawnedPlatformsList.size() < 2) return;
        const loom::GameObject* previous = spawnedPlatformsList[spawnedPlatformsList.size() - 2].get();
        if (!previous || t->position().y - previous->transform()->position().y >= -1.0f) return;
        t->Translate(loom::Vector3::down() * yDifference, loom::Space::World);
    } else {
        t->Translate(loom::Vector3::up() * yDifference, loom::Space::World);
    }
}

loom::GameObject* TinyLevelEditor::BrushTemplate() const {
    switch (choosenProp) {
        case SpawnBrush::Collectible: return ballOfRopeTemplate.get();
        case SpawnBrush::Obstacle: return obstacleTemplate.get();
        case SpawnBrush::Diamond: return diamondTemplate.get();
        case SpawnBrush::Stair: return stairTemplate.get();
        case SpawnBrush::NONE: break;
    }
    return nullptr;
}

// A yarn ball floats above the surface point and gets a cloth colour; the other props stand on it.
void TinyLevelEditor::SpawnProp() {
    const loom::GameObject* original = BrushTemplate();
    loom::Transform* surface = hit.transform.get();
    if (!original || !surface) return;
    const bool yarn = choosenProp == SpawnBrush::Collectible;
    const loom::Vector3 at = hit.point + loom::Vector3(0, yarn ? ballOfRopeYDifference : 0.0f, 0);
    loom::GameObject* prop = scene()->Instantiate(*original, at, original->transform()->rotation());
    prop->transform()->SetParent(surface, true);
    AddToCtrlZList(prop);
    if (!yarn) return;
    const LevelManager* manager = LevelManager::Instance;
    auto* setter = prop->GetComponentInChildren<AirBallOfRopesColorSetter>();
    if (!manager || manager->clothColors.empty() || !setter) return;
    // The ball keeps the colour drawn here (its own first frame would draw another), and so does a save.
    setter->Wear(loom::Random::Range(0, static_cast<int>(manager->clothColors.size())));
}

// The list keeps the newest placements; an entry dropped off its front stays in the scene.
void TinyLevelEditor::AddToCtrlZList(loom::GameObject* obj) {
    ctrlZObjectsList.emplace_back(obj);
    if (static_cast<int>(ctrlZObjectsList.size()) > std::max(ctrlZSaveAmount, 0))
        ctrlZObjectsList.erase(ctrlZObjectsList.begin());
}

void TinyLevelEditor::RemoveLastSpawnedObject() {
    if (ctrlZObjectsList.empty()) return;
    loom::Destroy(ctrlZObjectsList.back().get());
    ctrlZObjectsList.pop_back();
}

void TinyLevelEditor::TouchStarted(int button) {
    if (button == 0 && choosenProp != SpawnBrush::NONE) {
        loom::Log::Info("BOM");
        const loom::Camera* cam = loom::Camera::main();
        if (!cam) return;
        loom::RaycastHit found;
        if (!loom::Physics::Raycast(cam->ScreenPointToRay(loom::Input::mousePosition()), found, kRayLength,
                                    spawnableLayer))
            return;
        hit = found;
        loom::Log::Info("HAPŞU");
        SpawnProp();
    } else if (button == 1) {
        const loom::Vector3 m = loom::Input::mousePosition();
        startPos = loom::Vector2(m.x, m.y);
    }
}

// A right-button drag moves the camera along the track by the mouse's vertical travel.
void TinyLevelEditor::Touching(int button) {
    if (button != 1) return;
    loom::GameObject* cam = camObj.get();
    const loom::Vector3 m = loom::Input::mousePosition();
    if (cam) {
        loom::Transform* t = cam->transform();
        loom::Vector3 p = t->position();
        p.z += (m.y - startPos.y) * moveSpeed / 100.0f;
        t->setPosition(p);
    }
    startPos = loom::Vector2(m.x, m.y);
}

LevelSaveTemplates TinyLevelEditor::SaveTemplates() const {
    LevelSaveTemplates templates;
    templates.platform = platformTemplate.get();
    templates.startPlatform = startPlatformTemplate.get();
    templates.endMarker = endMarkerTemplate.get();
    return templates;
}

bool TinyLevelEditor::SaveTrack() {
    loom::Transform* level = levelTranform.get();
    if (saveToPath.empty() || !level) {
        loom::Log::Warning("TinyLevelEditor: no file to save the track to (loomline --editor --save-to FILE)");
        return false;
    }
    std::filesystem::path backup;
    const std::string error = LevelTemplateSaver::Save(*level->gameObject(), SaveTemplates(), saveToPath, backup);
    if (!error.empty()) {
        loom::Log::Error(error);
        OnTrackSaved->Raise(saveToPath, false);
        return false;
    }
    if (backup.empty()) loom::Log::Infof("TinyLevelEditor saved {}", saveToPath);
    else loom::Log::Infof("TinyLevelEditor saved {} (the earlier file is kept as {})", saveToPath, backup.string());
    OnTrackSaved->Raise(saveToPath, true);
    return true;
}

// ---- trying the track ----------------------------------------------------------------------------

// A run begun again from the finish screen (its play button) is another try of the same track: the
// way back to editing waits for its end.
void TinyLevelEditor::SpawnLevel() {
    const loom::GameObject* track = trialTemplate_.get();
    if (!trying_ || !track || !LevelSpawner::Instance) return;
    if (backRoutine_) StopCoroutine(backRoutine_);
    backRoutine_ = {};
    LevelSpawner::Instance->SpawnTemplate(*track);
}

// The track goes through the text a save writes and is loaded as a level template is, so what is
// played is what the file would hold (yarn colours included).
bool TinyLevelEditor::TryTrack(bool withBot) {
    loom::Transform* level = levelTranform.get();
    GameMotor* motor = GameMotor::Instance;
    loom::GameObject* cam = camObj.get();
    if (!level || !motor || !cam || !LevelSpawner::Instance) return false;
    std::string text;
    const std::string name = saveToPath.empty() ? std::string("EditorTrack.json") : saveToPath;
    std::string error = LevelTemplateSaver::Compose(*level->gameObject(), SaveTemplates(), name, text);
    DropTrialTemplate();
    if (error.empty()) {
        try {
            loom::AssetDatabase& assets = loom::AssetDatabase::Main();
            trialTemplate_ = loom::TemplateLoader::LoadText(assets, text, name, assets.templates());
        } catch (const loom::DataError& e) {
            error = e.what();
        }
    }
    if (!error.empty()) {
        loom::Log::Error(error);
        return false;
    }
    trying_ = true;
    loom::Log::Infof("TinyLevelEditor: trying the track ({})", withBot ? "the bot plays it" : "by hand");
    editCameraPosition_ = cam->transform()->position();
    editCameraRotation_ = cam->transform()->rotation();
    level->gameObject()->SetActive(false);
    // A fresh follower (the tool took the scene's away) trails the character of this run only.
    cam->AddComponent<CamFollower>();
    SetGameInput(true);
    UpdateHelpLine();
    OnTrialStarted->Raise(withBot);
    motor->StartGameInstantly(false);
    return true;
}

void TinyLevelEditor::OnFinishGame(bool) {
    if (trying() && !backRoutine_) backRoutine_ = StartCoroutine(WaitThenBackToEditing());
}

loom::Coroutine TinyLevelEditor::WaitThenBackToEditing() {
    co_await loom::WaitForSecondsRealtime{backToEditingAfter};
    backRoutine_ = {};
    BackToEditing();
}

// The follower is switched off and let go of the character before it is destroyed (at the end of the
// frame), so neither it nor the finish camera, which looks for the character through it, moves the
// camera from where the editing had it.
void TinyLevelEditor::BackToEditing() {
    if (!trying()) return;
    if (backRoutine_) StopCoroutine(backRoutine_);
    backRoutine_ = {};
    if (CamFollower* follower = CamFollower::Instance) {
        follower->setEnabled(false);
        follower->objectToFollow = nullptr;
        loom::Destroy(follower);
    }
    SetGameInput(false);
    trying_ = false;
    if (GameMotor* motor = GameMotor::Instance) motor->StartGameInstantly(false);
    if (loom::GameObject* cam = camObj.get()) {
        cam->transform()->setPosition(editCameraPosition_);
        cam->transform()->setRotation(editCameraRotation_);
    }
    if (loom::Transform* level = levelTranform.get()) level->gameObject()->SetActive(true);
    UpdateHelpLine();
    loom::Log::Info("TinyLevelEditor: back to editing");
    OnTrialEnded->Raise();
}

void TinyLevelEditor::SetGameInput(bool on) {
    if (InputController* input = gameInput_.get()) input->setEnabled(on);
}

void TinyLevelEditor::DropTrialTemplate() {
    if (loom::GameObject* old = trialTemplate_.get()) {
        old->scene()->Destroy(old);
        old->scene()->FlushDestroys();
    }
    trialTemplate_ = nullptr;
}

LOOM_COMPONENT(TinyLevelEditor) {
    r.Field("moveSpeed", &TinyLevelEditor::moveSpeed);
    r.Field("platformTemplate", &TinyLevelEditor::platformTemplate);
    r.Field("ballOfRopeTemplate", &TinyLevelEditor::ballOfRopeTemplate);
    r.Field("obstacleTemplate", &TinyLevelEditor::obstacleTemplate);
    r.Field("diamondTemplate", &TinyLevelEditor::diamondTemplate);
    r.Field("stairTemplate", &TinyLevelEditor::stairTemplate);
    r.Field("startPlatformTemplate", &TinyLevelEditor::startPlatformTemplate);
    r.Field("endMarkerTemplate", &TinyLevelEditor::endMarkerTemplate);
    r.Field("helpLineTemplate", &TinyLevelEditor::helpLineTemplate);
    r.Field("ctrlZSaveAmount", &TinyLevelEditor::ctrlZSaveAmount);
    r.Field("backToEditingAfter", &TinyLevelEditor::backToEditingAfter);
}

}  // namespace loomline

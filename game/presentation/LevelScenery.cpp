// LevelScenery: choosing the theme's world, the track's trims, the scenery and the ground far below.
#include "game/presentation/LevelScenery.h"

#include <algorithm>
#include <cmath>

#include "game/common/ExtensionMethods.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace loomline {

using loom::Bounds;
using loom::Color;
using loom::Vector3;

void LevelScenery::OnEnable() {
    hub_ = LevelManager::Hub();
    if (hub_) subscriptions_ += hub_->OnLevelSpawned.Add(this, &LevelScenery::OnLevelSpawned);
}

void LevelScenery::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

// The ground stays under the camera, so it has no edge to see.
void LevelScenery::LateUpdate() {
    loom::Transform* plane = ground.get();
    const loom::Camera* cam = loom::Camera::main();
    if (!plane || !cam) return;
    const Vector3 eye = cam->transform()->position();
    plane->setPosition({eye.x, groundY_, eye.z + 60.0f});
}

const SceneryStyle* LevelScenery::ChooseStyle() const {
    const LevelManager* manager = LevelManager::Instance;
    if (styles.empty() || !manager || !manager->levelTheme || manager->aLevelThemes.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(manager->levelTheme - manager->aLevelThemes.data());
    return &styles[index % styles.size()];
}

void LevelScenery::OnLevelSpawned() {
    style_ = ChooseStyle();
    const LevelManager* manager = LevelManager::Instance;
    loom::Transform* holder = manager ? manager->trLevelEnvironmentHolder.get() : nullptr;
    if (!style_ || !holder) return;
    const LevelData* data = manager->datas.get();
    seed_ = 2654435761u * static_cast<unsigned int>(data ? data->nLevelNumber : 1) + 12345u;
    Recolour(*style_);
    track_.clear();
    TrimTrack(*holder, *style_);
    StandScenery(*holder, *style_);
}

// Track, hazards and frames share their materials across a level, so the theme recolours the materials.
void LevelScenery::Recolour(const SceneryStyle& s) const {
    if (trackMaterial) {
        trackMaterial->SetColor("_Color", s.track);
        trackMaterial->SetColor("_SColor", s.trackShade);
    }
    for (loom::Material* m : {obstacleMaterial, moverMaterial}) {
        if (!m) continue;
        m->SetColor("_Color", s.hazard);
        m->SetColor("_SColor", ExtensionMethods::ChangeBrightnessTo(s.hazard, 0.6f));
    }
    if (frameMaterial) frameMaterial->SetColor("_Color", s.frame);
    if (loom::Transform* plane = ground.get())
        if (auto* r = plane->gameObject()->GetComponent<loom::MeshRenderer>()) {
            loom::MaterialPropertyBlock block;
            block.SetColor("_Color", s.ground);
            r->SetPropertyBlock(block);
        }
}

// What she walks on, whatever it is drawn in: a piece held up by a solid box (walk platforms, road
// stairs) or a finish step (whose box is the trigger that tells which step she reached).
bool LevelScenery::IsTrackPiece(const loom::MeshRenderer& r) {
    const loom::Transform* parent = r.transform()->parent();
    for (const loom::GameObject* o : {r.gameObject(), parent ? parent->gameObject() : nullptr}) {
        if (!o) continue;
        if (o->CompareTag(PlayerController::finishName)) return true;
        if (const auto* box = o->GetComponent<loom::BoxCollider>(); box && !box->isTrigger) return true;
    }
    return false;
}

// Every track piece gets a thin strip along each side edge of its mesh's box, as its own children, so
// it follows the piece however it is turned or scaled; the strips are as wide on every piece.
void LevelScenery::TrimTrack(loom::Transform& holder, const SceneryStyle& s) {
    std::vector<loom::MeshRenderer*> renderers;
    holder.gameObject()->GetComponentsInChildren(renderers);
    float lowest = 1e9f;
    for (loom::MeshRenderer* r : renderers) {
        const loom::Mesh* mesh = r->mesh();
        if (!mesh || !IsTrackPiece(*r)) continue;
        if (r->gameObject()->IsBeingDestroyed()) continue;  // the last level's track, gone at the end of the frame
        const Bounds b = r->bounds();
        track_.push_back(b);
        lowest = std::min(lowest, b.max().y);
        loom::Transform& piece = *r->transform();
        const Bounds local = mesh->bounds();
        const Vector3 size = local.size(), centre = local.center;
        const Vector3 scale = piece.lossyScale();
        const float width = kTrimWidth / std::max(std::fabs(scale.x), 1e-3f);
        // A band along the top edge, a little proud of the surface: as deep as the piece, up to 1.1.
        const float lift = 0.06f / std::max(std::fabs(scale.y), 1e-3f);
        const float depth = std::min(size.y + lift, kTrimDepth / std::max(std::fabs(scale.y), 1e-3f));
        const float y = local.max().y + lift - depth * 0.5f;
        for (float x : {local.min().x, local.max().x})
            AddPart(piece, "Cube", {x, y, centre.z}, {width, depth, size.z}, s.trim, {}, true);
    }
    groundY_ = (track_.empty() ? 0.0f : lowest) - kGroundDepth;
}

void LevelScenery::StandScenery(loom::Transform& holder, const SceneryStyle& s) {
    if (track_.empty()) return;
    Bounds all = track_.front();
    for (const Bounds& b : track_) all.Encapsulate(b);
    bool left = Next() < 0.5f;
    for (float z = all.min().z; z < all.max().z; z += kSpacing * (0.8f + 0.4f * Next())) {
        // The track's width and height here, from the pieces this stretch of it crosses.
        float lo = 1e9f, hi = -1e9f, top = -1e9f;
        for (const Bounds& b : track_)
            if (b.min().z <= z + 2 && b.max().z >= z - 2) {
                lo = std::min(lo, b.min().x);
                hi = std::max(hi, b.max().x);
                top = std::max(top, b.max().y);
            }
        if (lo > hi) continue;
        // Close beside the edge, where the play camera looks past the track's sides.
        const float off = HalfWidth(s.kind) + 0.8f + 1.6f * Next();
        const float x = left ? lo - off : hi + off;
        AddPiece(holder, s, {x, top, z}, top - groundY_, left);
        left = !left;
    }
}

// One piece of the theme's scenery whose top is near the track's height at `base`.
void LevelScenery::AddPiece(loom::Transform& holder, const SceneryStyle& s, Vector3 base, float height, bool left) {
    const float drop = 1.0f + 2.5f * Next();  // how far below the track's top it ends
    const float h = std::max(4.0f, height - drop);
    const Vector3 foot{base.x, groundY_, base.z};
    switch (s.kind) {
        case SceneryKind::Pillars: {
            AddPart(holder, "Cylinder", foot + Vector3(0, h * 0.5f, 0), {2.4f, h * 0.5f, 2.4f}, s.prop);
            AddPart(holder, "Cylinder", foot + Vector3(0, h, 0), {3.2f, 0.35f, 3.2f}, s.accent);
            break;
        }
        case SceneryKind::Spools: {
            const float r = 2.5f + 1.5f * Next(), len = 5.0f;
            const Vector3 c = foot + Vector3(0, h - r - 1.0f, 0);
            AddPart(holder, "Cylinder", foot + Vector3(0, (h - r) * 0.5f, 0), {0.6f, (h - r) * 0.5f, 0.6f}, s.frame);
            AddPart(holder, "Cylinder", c, {r * 1.6f, len * 0.5f, r * 1.6f}, s.prop, {0, 0, 90});
            for (float e : {-1.0f, 1.0f})
                AddPart(holder, "Cylinder", c + Vector3(e * len * 0.5f, 0, 0), {r * 2.3f, 0.25f, r * 2.3f}, s.accent, {0, 0, 90});
            break;
        }
        case SceneryKind::Needles: {
            const float tilt = (left ? 1.0f : -1.0f) * (8.0f + 10.0f * Next());  // leaning away from the track
            AddPart(holder, "Cylinder", foot + Vector3(0, h * 0.5f, 0), {0.5f, h * 0.5f, 0.5f}, s.prop, {0, 0, tilt});
            const float rad = tilt * loom::Mathf::Deg2Rad;
            AddPart(holder, "Sphere", foot + Vector3(-loom::Mathf::Sin(rad) * h, loom::Mathf::Cos(rad) * h, 0),
                    Vector3::one() * 1.8f, s.accent);
            break;
        }
        case SceneryKind::Buttons: {
            const Vector3 c = foot + Vector3(0, h, 0);
            AddPart(holder, "Cylinder", c, {5.0f, 0.45f, 5.0f}, s.prop, {70.0f + 20.0f * Next(), 0, 0});
            for (float dx : {-0.8f, 0.8f})
                for (float dz : {-0.8f, 0.8f}) AddPart(holder, "Cylinder", c + Vector3(dx, dz * 0.35f, -0.5f), {0.5f, 0.5f, 0.5f}, s.accent, {80, 0, 0});
            break;
        }
        case SceneryKind::Clouds: {
            const Vector3 c = foot + Vector3(0, h - 2.0f, 0);
            for (int i = 0; i < 3; ++i)
                AddPart(holder, "Sphere", c + Vector3(-2.2f + 2.2f * i, (i == 1 ? 1.0f : 0.0f), 0),
                        Vector3::one() * (i == 1 ? 4.2f : 3.2f), i == 1 ? s.prop : s.accent);
            break;
        }
    }
}

// A part in the scenery's material and its own colour: a child of a track piece in the piece's own
// space (`local`), or a piece of scenery placed in the world.
loom::Transform* LevelScenery::AddPart(loom::Transform& parent, const char* mesh, Vector3 position, Vector3 scale,
                                       loom::Color32 colour, Vector3 euler, bool local) {
    loom::GameObject* go = scene()->CreateGameObject("Scenery", &parent);
    loom::Transform* t = go->transform();
    if (local) {
        t->setLocalPosition(position);
    } else {
        t->SetPositionAndRotation(position, loom::Quaternion::Euler(euler));
    }
    t->setLocalScale(scale);
    go->AddComponent<loom::MeshFilter>()->sharedMesh = loom::MeshLibrary::Get(mesh);
    auto* r = go->AddComponent<loom::MeshRenderer>();
    r->setSharedMaterial(sceneryMaterial);
    r->castShadows = false;  // beside the track or a thin trim: a shadow there costs more than it shows
    r->receiveShadows = false;
    loom::MaterialPropertyBlock block;
    block.SetColor("_Color", colour);
    block.SetColor("_SColor", ExtensionMethods::ChangeBrightnessTo(colour, 0.72f));
    r->SetPropertyBlock(block);
    return t;
}

// Half the width across the track that a piece of each kind takes round its foot.
float LevelScenery::HalfWidth(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Pillars: return 1.6f;
        case SceneryKind::Spools: return 2.8f;
        case SceneryKind::Needles: return 1.0f;
        case SceneryKind::Buttons: return 2.6f;
        case SceneryKind::Clouds: return 4.4f;
    }
    return 2.0f;
}

float LevelScenery::Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

LOOM_ENUM(SceneryKind, Pillars, Spools, Needles, Buttons, Clouds)

LOOM_STRUCT(SceneryStyle) {
    r.Field("kind", &SceneryStyle::kind);
    r.Field("ground", &SceneryStyle::ground);
    r.Field("prop", &SceneryStyle::prop);
    r.Field("accent", &SceneryStyle::accent);
    r.Field("track", &SceneryStyle::track);
    r.Field("trackShade", &SceneryStyle::trackShade);
    r.Field("trim", &SceneryStyle::trim);
    r.Field("hazard", &SceneryStyle::hazard);
    r.Field("frame", &SceneryStyle::frame);
}

LOOM_COMPONENT(LevelScenery) {
    r.Field("styles", &LevelScenery::styles);
    r.Field("trackMaterial", &LevelScenery::trackMaterial);
    r.Field("obstacleMaterial", &LevelScenery::obstacleMaterial);
    r.Field("moverMaterial", &LevelScenery::moverMaterial);
    r.Field("frameMaterial", &LevelScenery::frameMaterial);
    r.Field("sceneryMaterial", &LevelScenery::sceneryMaterial);
    r.Field("ground", &LevelScenery::ground);
}

}  // namespace loomline

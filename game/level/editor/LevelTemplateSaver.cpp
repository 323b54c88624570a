// LevelTemplateSaver: the track as a template file, with a copy of what was there.
#include "game/level/editor/LevelTemplateSaver.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "game/level/PrebuiltLevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/TemplateWriter.h"

namespace loomline {

namespace {

// A prop placed on a platform is a clone of a template's root; the platform's own parts are not.
bool IsPlacedProp(const loom::GameObject& child) {
    const loom::GameObject* from = child.clonedFrom();
    return from && from->transform()->parent() == nullptr;
}

// The props and the platforms they were placed on, in order, lifted to the root for the writing.
using Lifted = std::vector<std::pair<loom::Transform*, loom::Transform*>>;

Lifted LiftPropsToTheRoot(loom::Transform* root) {
    Lifted props;
    for (int i = 0; i < root->childCount(); ++i) {
        loom::Transform* platform = root->GetChild(i);
        for (int j = 0; j < platform->childCount(); ++j)
            if (IsPlacedProp(*platform->GetChild(j)->gameObject())) props.emplace_back(platform->GetChild(j), platform);
    }
    for (const auto& [prop, platform] : props) prop->SetParent(root, true);
    return props;
}

// Back on their platforms, so the editing goes on as it was (a platform taken away takes its props).
void PutPropsBack(const Lifted& props) {
    for (const auto& [prop, platform] : props) prop->SetParent(platform, true);
}

// What the file holds beyond the laid platforms: the start ground from behind the character to the first
// platform, a fall zone at every edge the track drops from (the character falls only through one), and
// the end marker (itself a fall zone) at the front of the last platform.
struct Extras {
    loom::Vector3 startCenter, startScale;
    std::vector<loom::Vector3> drops;
    loom::Vector3 end;
};

Extras ExtrasOf(const loom::Transform* root, const loom::GameObject* platformTemplate) {
    Extras e;
    float groundY = 0.0f, groundFront = 0.0f;
    bool any = false;
    for (int i = 0; i < root->childCount(); ++i) {
        const loom::Transform* p = root->GetChild(i);
        if (!LevelTemplateSaver::IsCloneOf(*p->gameObject(), platformTemplate) || p->gameObject()->IsBeingDestroyed())
            continue;
        const float half = p->localScale().z * 0.5f;
        const float y = p->position().y, back = p->position().z - half;
        if (!any) {
            e.startCenter = {0.0f, 0.0f, (LevelTemplateSaver::kStartGroundBack + back) * 0.5f};
            e.startScale = {12.0f, 1.0f, back - LevelTemplateSaver::kStartGroundBack};
            groundFront = back;
        }
        if (y < groundY) e.drops.push_back({0.0f, groundY, groundFront});
        any = true;
        groundY = y;
        groundFront = p->position().z + half;
    }
    if (!any) {
        e.startCenter = {0.0f, 0.0f, 0.0f};
        e.startScale = {12.0f, 1.0f, -2.0f * LevelTemplateSaver::kStartGroundBack};
        groundFront = -LevelTemplateSaver::kStartGroundBack;
    }
    e.end = {0.0f, groundY, groundFront};
    return e;
}

std::string WriteWhole(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temp = file;
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return file.string() + ": cannot write the level template";
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) return file.string() + ": cannot write the level template: " + ec.message();
    return {};
}

}  // namespace

bool LevelTemplateSaver::IsCloneOf(const loom::GameObject& go, const loom::GameObject* original) {
    for (const loom::GameObject* g = go.clonedFrom(); g && original; g = g->clonedFrom())
        if (g == original) return true;
    return false;
}

std::filesystem::path LevelTemplateSaver::FreeBackupName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += n == 1 ? ".bak" : ".bak" + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

std::string LevelTemplateSaver::Compose(loom::GameObject& level, const LevelSaveTemplates& templates,
                                        const std::string& name, std::string& text) {
    if (!templates.platform || !templates.startPlatform || !templates.endMarker) return name + ": the editor has no start or end template";
    loom::Transform* root = level.transform();
    const Lifted props = LiftPropsToTheRoot(root);
    const Extras extras = ExtrasOf(root, templates.platform);
    loom::Scene* scene = level.scene();
    std::vector<loom::GameObject*> added;
    auto add = [&](const loom::GameObject& original, loom::Vector3 at, std::string objectName) {
        loom::GameObject* go = scene->Instantiate(original, at, loom::Quaternion::identity(), root);
        go->setName(std::move(objectName));
        added.push_back(go);
        return go;
    };
    loom::GameObject* start = add(*templates.startPlatform, extras.startCenter, "Start");
    start->transform()->setLocalScale(extras.startScale);
    start->transform()->SetSiblingIndex(0);
    for (std::size_t i = 0; i < extras.drops.size(); ++i)
        add(*templates.endMarker, extras.drops[i], "Drop" + std::to_string(i + 1))->transform()->setLocalScale(kFallZoneScale);
    loom::GameObject* end = add(*templates.endMarker, extras.end, "End");
    end->transform()->setLocalScale(kFallZoneScale);
    auto* controller = level.GetComponent<PrebuiltLevelController>();
    if (!controller) controller = level.AddComponent<PrebuiltLevelController>();
    controller->lastFallPlatformTransform = end->transform();
    const std::string editorName = level.name();
    level.setName(std::filesystem::path(name).stem().string());
    std::string error;
    try {
        text = loom::TemplateWriter::Write(level, loom::AssetDatabase::Main(), name);
    } catch (const loom::DataError& e) {
        error = e.what();
    }
    level.setName(editorName);
    // The editing goes on without them; they exist only in the file.
    for (loom::GameObject* go : added) loom::Destroy(go);
    controller->lastFallPlatformTransform = nullptr;
    PutPropsBack(props);
    return error;
}

std::string LevelTemplateSaver::Save(loom::GameObject& level, const LevelSaveTemplates& templates,
                                     const std::filesystem::path& file, std::filesystem::path& backup) {
    backup.clear();
    std::string text;
    if (std::string error = Compose(level, templates, file.string(), text); !error.empty()) return error;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        backup = FreeBackupName(file);
        std::filesystem::rename(file, backup, ec);
        if (ec) {
            backup.clear();
            return file.string() + ": cannot keep a copy of the file there before saving: " + ec.message();
        }
    }
    return WriteWhole(file, text);
}

}  // namespace loomline

// ObjectBuilder: turns the object entries of one file into scene objects. An object entry is
//     {"name", "tag", "layer" (name or number), "active", "position", "rotation" (Euler degrees or a
//      quaternion), "scale", "components": [{"type": "X", "enabled": true, <fields>}], "children": [...]}
// and a template instance is
//     {"template": "prefabs/X.json", "name", "tag", "layer", "active", "position", "rotation", "scale",
//      "overrides": [{"type": "X", "enabled", <fields>}]}
// where each override sets fields on the first component of that type on the instance's root.
// Objects are created in hierarchy order (parent, its components, then its children), so a batch wakes
// them in that order within an execution order. References are left to the file's LoadContext.
// Internal to platform/data (it works on loom::Json); SceneLoader and TemplateLoader are its users.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Tag.h"
#include "platform/data/Json.h"
#include "platform/data/ObjectLookup.h"

namespace loom {

class AssetDatabase;
class Component;
class GameObject;
class LoadContext;
class Scene;
class Transform;
struct ComponentType;

class ObjectBuilder final : public ObjectLookup {
public:
    enum class Mode { Scene, Template };
    ObjectBuilder(AssetDatabase& assets, LoadContext& ctx, Scene& scene, Mode mode);

    // Builds the entry at the context's current pointer under `parent`. Roots are kept (roots()) as soon
    // as they exist, so a failed file can be taken down whole.
    GameObject* Build(const Json& entry, Transform* parent, std::string_view defaultName);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Told the first root as soon as it exists (a template's root may be referred to while it builds).
    std::function<void(GameObject*)> onRoot;

    GameObject* FindObject(std::string_view path) const override;
    std::string_view PathRule() const override;

    // Deeper hierarchies are refused: they are mistakes, and would only exhaust the stack.
    static constexpr int kMaxDepth = 100;

private:
    GameObject* BuildObject(const Json& entry, Transform* parent, std::string_view defaultName, int depth);
    GameObject* BuildInstance(const Json& entry, Transform* parent);
    void Created(GameObject* go, Transform* parent);
    void ApplyPose(const Json& entry, GameObject& go);
    void ApplyTagAndLayer(const Json& entry, GameObject& go);
    void ApplyActive(const Json& entry, GameObject& go);
    void BuildComponent(const Json& entry, GameObject& go);
    void ApplyOverride(const Json& entry, GameObject& root, const std::string& templatePath);
    // The component entry's "type", checked; `forOverride` allows types that cannot be created.
    const ComponentType& EntryType(const Json& entry, bool forOverride);
    void LoadFields(const Json& entry, Component& c, const ComponentType& type);
    Tag LoadTag(const Json& value);
    int LoadLayer(const Json& value);
    template <typename T> bool Read(const Json& entry, const char* key, T& out);

    AssetDatabase& assets_;
    LoadContext& ctx_;
    Scene& scene_;
    Mode mode_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> overridden_;
};

}  // namespace loom

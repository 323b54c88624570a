// ObjectWriter: turns scene objects back into the object entries ObjectBuilder reads (see there for
// the shape). An object cloned from a template asset's root is written as an instance of it ({"template"}
// with what differs from the template: name, tag, layer, active flag, pose, and "overrides" for the
// fields of its root's components) as long as everything below its root is still as in the template;
// otherwise, and for every other object, the whole entry is written: name, tag, layer, active flag,
// pose, every component in order with "enabled" and every registered field, then the children.
// References are written through the file's SaveContext; this writer names the file's own objects.
// Internal to platform/data (it works on loom::Json); TemplateWriter is its user.
#pragma once

#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/data/SaveContext.h"

namespace loom {

class AssetDatabase;
class Component;
class GameObject;
struct ComponentType;

class ObjectWriter final : public ObjectPaths {
public:
    enum class Mode { Scene, Template };
    // `roots` are the file's root objects (exactly one for a template).
    ObjectWriter(AssetDatabase& assets, SaveContext& ctx, Mode mode, std::vector<const GameObject*> roots);

    // The entry of `go`, at the context's current pointer.
    Json Entry(const GameObject& go, int depth = 0);

    bool PathOf(const GameObject& go, std::string& path, const SaveContext& ctx) const override;

private:
    Json PlainEntry(const GameObject& go, int depth);
    Json InstanceEntry(const GameObject& go, const GameObject& original, const std::string& templatePath);
    Json ComponentEntry(const Component& c);
    void WritePose(const GameObject& go, const GameObject* original, Json& entry);
    Json LayerValue(int layer) const;

    AssetDatabase& assets_;
    SaveContext& ctx_;
    Mode mode_;
    std::vector<const GameObject*> roots_;
};

}  // namespace loom

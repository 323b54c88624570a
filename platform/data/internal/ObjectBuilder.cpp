// ObjectBuilder: object entries, template instances, components and their fields.
#include "platform/data/internal/ObjectBuilder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/ComponentCasts.h"
#include "platform/data/DataCheck.h"
#include "platform/data/DataField.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/LoadContext.h"

namespace loom {

// Turns parsed object entries into live objects in a scene, depth first: an object is created,
// then gets its tag, layer, pose, components and children, and its active flag last. An entry with
// a "template" key is cloned from that template instead, and overrides then change components on
// the clone's root. The local `at` and `item` scopes keep the context's pointer on the value being
// read, so errors name the right place. Objects without a parent collect in roots_, where
// FindObject starts when it resolves a reference path, so a path can be found only once its
// objects are built.
ObjectBuilder::ObjectBuilder(AssetDatabase& assets, LoadContext& ctx, Scene& scene, Mode mode)
    : assets_(assets), ctx_(ctx), scene_(scene), mode_(mode) {}

GameObject* ObjectBuilder::Build(const Json& entry, Transform* parent, std::string_view defaultName) {
    return BuildObject(entry, parent, defaultName, 0);
}

// A missing key returns false and leaves `out` untouched, so callers either preset a default, as
// for the name, or skip the setter.
template <typename T>
bool ObjectBuilder::Read(const Json& entry, const char* key, T& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return false;
    auto at = ctx_.At(key);
    FieldCodec<T>::Load(AsValue(*it), out, ctx_);
    return true;
}

void ObjectBuilder::Created(GameObject* go, Transform* parent) {
    if (parent) return;
    roots_.push_back(go);
    // Runs for the first root only, before the entry's remaining keys are read, so the receiver
    // already knows the root if a later value throws.
    if (roots_.size() == 1 && onRoot) onRoot(go);
}

GameObject* ObjectBuilder::BuildObject(const Json& entry, Transform* parent, std::string_view defaultName, int depth) {
    if (!entry.is_object()) ctx_.Expected("an object entry {\"name\", \"components\", \"children\", ...}", entry);
    // The entry passed to Build has depth 0, so one at exactly kMaxDepth still passes. This bounds
    // the recursion through "children".
    if (depth > kMaxDepth) ctx_.Fail(fmt::format("objects nested deeper than {} levels", kMaxDepth));
    // Has to come before CheckKeys, because an instance allows a different set of keys:
    // "overrides" in place of "components" and "children".
    if (entry.contains("template")) return BuildInstance(entry, parent);
    ctx_.CheckKeys(entry, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
                   "an object entry");
    std::string name(defaultName);
    Read(entry, "name", name);
    GameObject* go = scene_.CreateGameObject(std::move(name), parent);
    Created(go, parent);
    ApplyTagAndLayer(entry, *go);
    ApplyPose(entry, *go);
    if (auto it = entry.find("components"); it != entry.end()) {
        auto at = ctx_.At("components");
        if (!it->is_array()) ctx_.Expected("an array of components", *it);
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto item = ctx_.At(i);
            BuildComponent((*it)[i], *go);
        }
    }
    if (auto it = entry.find("children"); it != entry.end()) {
        auto at = ctx_.At("children");
        if (!it->is_array()) ctx_.Expected("an array of object entries", *it);
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto item = ctx_.At(i);
            BuildObject((*it)[i], go->transform(), "GameObject", depth + 1);
        }
    }
    ApplyActive(entry, *go);
    return go;
}

GameObject* ObjectBuilder::BuildInstance(const Json& entry, Transform* parent) {
    ctx_.CheckKeys(entry, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides"},
                   "a template instance");
    std::string path;
    GameObject* original = nullptr;
    {
        // The inner block ends this scope before the other keys are read; otherwise their errors
        // would be reported below "template".
        auto at = ctx_.At("template");
        const Json& t = *entry.find("template");
        if (!t.is_string()) ctx_.Expected("a template path", t);
        path = assets_.CheckPath(t.get_ref<const std::string&>(), &ctx_);
        original = assets_.LoadTemplateForInstance(path, ctx_);
    }
    GameObject* go = scene_.Instantiate(*original, parent);
    Created(go, parent);
    // defaultName is not passed here: without a "name" the clone keeps the name Instantiate gave
    // it.
    if (std::string name; Read(entry, "name", name)) go->setName(std::move(name));
    ApplyTagAndLayer(entry, *go);
    ApplyPose(entry, *go);
    if (auto it = entry.find("overrides"); it != entry.end()) {
        auto at = ctx_.At("overrides");
        if (!it->is_array()) ctx_.Expected("an array of component overrides", *it);
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto item = ctx_.At(i);
            ApplyOverride((*it)[i], *go, path);
        }
    }
    ApplyActive(entry, *go);
    return go;
}

void ObjectBuilder::ApplyTagAndLayer(const Json& entry, GameObject& go) {
    if (auto it = entry.find("tag"); it != entry.end()) {
        auto at = ctx_.At("tag");
        go.setTag(LoadTag(*it));
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        auto at = ctx_.At("layer");
        go.setLayer(LoadLayer(*it));
    }
}

void ObjectBuilder::ApplyPose(const Json& entry, GameObject& go) {
    Transform* t = go.transform();
    // Each part stands alone: an instance entry with only a "position" keeps the rotation and
    // scale of its clone.
    if (Vector3 p; Read(entry, "position", p)) t->setLocalPosition(p);
    if (Quaternion q; Read(entry, "rotation", q)) t->setLocalRotation(q);
    if (Vector3 s; Read(entry, "scale", s)) t->setLocalScale(s);
}

// Both builders call this last, when the object's components and children exist. Without the key
// SetActive is not called, so an instance keeps the state it was cloned with.
void ObjectBuilder::ApplyActive(const Json& entry, GameObject& go) {
    if (bool active = true; Read(entry, "active", active)) go.SetActive(active);
}

Tag ObjectBuilder::LoadTag(const Json& value) {
    if (!value.is_string()) ctx_.Expected("a tag name", value);
    if (auto tag = Tag::Find(value.get_ref<const std::string&>())) return *tag;
    ctx_.Fail(fmt::format("unknown tag {} (the tags the game declares: {})", LoadContext::Describe(value), Tag::Declared()));
}

int ObjectBuilder::LoadLayer(const Json& value) {
    if (value.is_string()) {
        int layer = LayerMask::NameToLayer(value.get_ref<const std::string&>());
        if (layer >= 0) return layer;
        std::string names;
        // Only layers that have a name are listed, so unnamed slots leave no gaps in the message.
        for (int i = 0; i < LayerMask::kCount; ++i)
            if (std::string n = LayerMask::LayerToName(i); !n.empty()) names += (names.empty() ? "" : ", ") + n;
        ctx_.Fail(fmt::format("unknown layer {} (layers are named in settings/Layers.json: {})",
                              LoadContext::Describe(value), names));
    }
    if (!value.is_number()) ctx_.Expected("a layer name or number", value);
    int layer = 0;
    FieldCodec<int>::Load(AsValue(value), layer, ctx_);
    // The upper bound in the message is written out by hand and must be kept in step with kCount -
    // 1.
    if (layer < 0 || layer >= LayerMask::kCount) ctx_.Expected("a layer number from 0 to 31", value);
    return layer;
}

const ComponentType& ObjectBuilder::EntryType(const Json& entry, bool forOverride) {
    if (!entry.is_object()) ctx_.Expected("a component {\"type\": \"Name\", <fields>}", entry);
    auto it = entry.find("type");
    // Checked before the "type" scope opens, since there is no such value to point at; the error
    // names the component entry itself.
    if (it == entry.end()) ctx_.Expected("a component with a \"type\"", entry);
    auto at = ctx_.At("type");
    if (!it->is_string()) ctx_.Expected("a component type name", *it);
    const std::string& name = it->get_ref<const std::string&>();
    if (name == "Transform") ctx_.Fail("an object's Transform is set by its position, rotation and scale");
    const ComponentType* type = ComponentType::Find(name);
    if (!type) ctx_.Fail(fmt::format("unknown component type \"{}\"", name));
    // An override creates nothing, so it may name an abstract base type to pick out a component
    // derived from it.
    if (!forOverride && !type->create) ctx_.Fail(fmt::format("{} is abstract and cannot be added", name));
    return *type;
}

void ObjectBuilder::BuildComponent(const Json& entry, GameObject& go) {
    const ComponentType& type = EntryType(entry, false);
    Component* c = go.AddComponent(type);
    if (!c) ctx_.Fail(fmt::format("{} cannot be added", type.name));
    LoadFields(entry, *c, type);
}

void ObjectBuilder::ApplyOverride(const Json& entry, GameObject& root, const std::string& templatePath) {
    const ComponentType& type = EntryType(entry, true);
    Component* target = nullptr;
    // The first component that is of the named type or derived from it wins, so a later one of the
    // same type cannot be reached by an override.
    for (const auto& c : root.components())
        if (ComponentCasts::IsA(*c, type)) {
            target = c.get();
            break;
        }
    if (!target) {
        // EntryType's own scope has ended by now, so it is opened again to make the error point at
        // the type name.
        auto at = ctx_.At("type");
        ctx_.Fail(fmt::format("the root of {} has no {}", templatePath, type.name));
    }
    // Fields hold the addresses that references are written to later; a second read of the same
    // component would move them, and two overrides for one component are a mistake anyway.
    if (std::find(overridden_.begin(), overridden_.end(), target) != overridden_.end()) {
        auto at = ctx_.At("type");
        ctx_.Fail(fmt::format("{} is already overridden above", type.name));
    }
    overridden_.push_back(target);
    // Uses the component's actual type, so an override that names a base type can still set fields
    // of the derived one.
    LoadFields(entry, *target, target->type());
}

void ObjectBuilder::LoadFields(const Json& entry, Component& c, const ComponentType& type) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        auto at = ctx_.At(key);
        // Handled before the field lookup, so a data field registered under the name "enabled"
        // would not be reached from here.
        if (key == "enabled") {
            bool enabled = true;
            FieldCodec<bool>::Load(AsValue(it.value()), enabled, ctx_);
            c.setEnabled(enabled);
            continue;
        }
        const DataField* field = DataField::Find(type, key);
        if (!field) {
            std::string names = DataField::Names(type);
            ctx_.Fail(names.empty() ? fmt::format("unknown field; {} has no data fields", type.name)
                                    : fmt::format("unknown field of {}; its fields are: {}", type.name, names));
        }
        field->Load(AsValue(it.value()), c, ctx_);
    }
    // Placed after the loop so that the entry's fields have all been read; an entry with no fields
    // gets here too.
    DeferDataCheck(c, ctx_);
}

// Walks the live hierarchy, not the entries, so objects that came with a cloned template can be
// named as well. Returns null when any part of the path has no match.
GameObject* ObjectBuilder::FindObject(std::string_view path) const {
    Transform* at = nullptr;
    if (mode_ == Mode::Template) {
        if (roots_.empty()) return nullptr;
        at = roots_.front()->transform();
        if (path == ".") return roots_.front();
    } else {
        // The first part names a root object of this file.
        std::size_t slash = path.find('/');
        // Without a slash substr takes the whole path. "Root/Left/Panel" gives "Root" here and
        // leaves "Left/Panel" for the loop below.
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : roots_)
            if (r->name() == first) {
                at = r->transform();
                break;
            }
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Tells "Root/" from "Root": both leave an empty rest, but only the one without the slash
        // names the root.
        if (slash != std::string_view::npos && path.empty()) return nullptr;
    }
    // For "Left/Panel" the first pass steps to Left and keeps "Panel"; the second finds no slash
    // and stops on Panel. An empty path skips the loop and yields the starting object.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        // The first child with the name is taken and there is no going back, so a later sibling of
        // the same name, and what lies below it, cannot be reached.
        for (Transform* child : at->children())
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
        if (path.empty()) return nullptr;  // a trailing '/'
    }
    return at->gameObject();
}

// Puts into words how FindObject reads a path in each mode, so the two must change together.
std::string_view ObjectBuilder::PathRule() const {
    return mode_ == Mode::Template ? "paths start below the template's root; \".\" is the root"
                                   : "paths start with a root object's name";
}

}  // namespace loom

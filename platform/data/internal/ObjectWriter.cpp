// ObjectWriter: object entries, template instances with their overrides, components and their fields.
#include "platform/data/internal/ObjectWriter.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/ComponentCasts.h"
#include "platform/data/DataError.h"
#include "platform/data/DataField.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/internal/ObjectBuilder.h"

namespace loom {
namespace {

// Every registered field of `type` (through the bases it includes), each name once: the loader reads
// a name into the first field that has it.
void CollectFields(const ComponentType& type, std::vector<const DataField*>& out) {
    // An included base is expanded at the point where it is listed, so its fields come out there
    // and before whatever `type` lists after it. Entries that are not a DataField are skipped.
    for (const auto& f : type.fields) {
        const auto* d = dynamic_cast<const DataField*>(f.get());
        if (!d) continue;
        if (const ComponentType* base = d->base()) {
            CollectFields(*base, out);
            continue;
        }
        // The first field seen keeps the name. If an included base has "speed" and `type` lists
        // its own "speed" later, only the base's is kept, matching what the loader would fill.
        if (std::none_of(out.begin(), out.end(), [&](const DataField* o) { return o->name == d->name; }))
            out.push_back(d);
    }
}

std::vector<const DataField*> FieldsOf(const ComponentType& type) {
    std::vector<const DataField*> out;
    CollectFields(type, out);
    return out;
}

// The components a file holds: all but the Transform, which the pose stands for.
std::vector<const Component*> DataComponents(const GameObject& go) {
    // The pointers are borrowed from `go` and keep its component order, which the
    // position-by-position comparisons and the written list rely on.
    std::vector<const Component*> out;
    for (const auto& c : go.components())
        if (c.get() != go.transform()) out.push_back(c.get());
    return out;
}

bool SamePose(const GameObject& a, const GameObject& b) {
    const Transform& x = *a.transform();
    const Transform& y = *b.transform();
    return x.localPosition() == y.localPosition() && x.localRotation() == y.localRotation() &&
           x.localScale() == y.localScale();
}

// Names objects under `root` by child indices ("~/0/2"), so two trees can be compared position for
// position; anything else through `outside` (when there is one).
class RelativePaths final : public ObjectPaths {
public:
    RelativePaths(const GameObject& root, const ObjectPaths* outside) : root_(root), outside_(outside) {}
    bool PathOf(const GameObject& go, std::string& path, const SaveContext& ctx) const override {
        std::vector<std::size_t> steps;
        const Transform* t = go.transform();
        // Climbs until it meets `root_` or an object without a parent; the check after the loop
        // tells the two apart.
        while (t != root_.transform() && t->parent()) {
            const auto& siblings = t->parent()->children();
            // The index among the siblings is used instead of the name, so unnamed or equally
            // named objects still get distinct paths.
            steps.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
            t = t->parent();
        }
        if (t != root_.transform()) return outside_ && outside_->PathOf(go, path, ctx);
        path.assign(1, '~');  // not = "~", which GCC 12 at -O3 takes for an overflowing copy
        // The steps were gathered from the object upwards, so they are read backwards: the third
        // child of the root's first child gives steps 2, 0 and the path "~/0/2". The root itself
        // has no steps and stays "~".
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            path += '/';  // appended alone: "/" + std::to_string trips GCC 12's -Wstringop-overflow at -O3
            path += std::to_string(*it);
        }
        return true;
    }

private:
    const GameObject& root_;
    const ObjectPaths* outside_;
};

// A field's value as written, references named relative to `root`; nothing when it cannot be written.
std::optional<Json> Comparable(const DataField& f, const Component& c, const GameObject& root,
                               const ObjectPaths* outside, AssetDatabase& assets) {
    // A context of its own keeps these trial saves, and their "~" paths, apart from the context of
    // the file being written.
    SaveContext ctx(&assets, "");
    RelativePaths paths(root, outside);
    ctx.SetPaths(&paths);
    Json j;
    try {
        f.Save(c, AsValue(j), ctx);
    } catch (const DataError&) {
        return std::nullopt;
    }
    return j;
}

// Compares the objects of an instance with those of its template, position for position.
class TemplateComparison {
public:
    TemplateComparison(const GameObject& instance, const GameObject& original, const ObjectPaths& file,
                       AssetDatabase& assets)
        : instance_(instance), original_(original), file_(file), assets_(assets) {}

    bool SameField(const DataField& f, const Component& a, const Component& b) const {
        // Each side is named from its own root, so an instance's reference to its first child and
        // the template's reference to its own first child both read "~/0" and count as equal. Only
        // the instance may also name objects elsewhere in the file. If either side cannot be
        // written the field counts as different, even when both fail.
        auto x = Comparable(f, a, instance_, &file_, assets_);
        auto y = Comparable(f, b, original_, nullptr, assets_);
        return x && y && *x == *y;
    }
    bool SameFields(const Component& a, const Component& b) const {
        // The fields come from the type of `a` alone, so `b` must be of the same type;
        // SameComponents checks that before it calls this.
        for (const DataField* f : FieldsOf(a.type()))
            if (!SameField(*f, a, b)) return false;
        return true;
    }
    // The same components (types in order; for objects below the root also enabled flags and fields).
    bool SameComponents(const GameObject& a, const GameObject& b, bool below) const {
        auto x = DataComponents(a), y = DataComponents(b);
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // Types are compared by address, and the size check above makes `y[i]` valid for each
            // `i`.
            if (&x[i]->type() != &y[i]->type()) return false;
            // Overrides reach only the instance's root, so a changed flag or field further down
            // has no place in an instance entry and counts as a difference. On the root it is let
            // through, and InstanceEntry writes it as an override.
            if (below && (x[i]->enabled() != y[i]->enabled() || !SameFields(*x[i], *y[i]))) return false;
        }
        return true;
    }
    // Everything below the roots as in the template.
    bool SameChildren(const GameObject& a, const GameObject& b) const {
        const auto& x = a.transform()->children();
        const auto& y = b.transform()->children();
        if (x.size() != y.size()) return false;
        // Children are paired by index, so two swapped siblings normally make the trees differ.
        // One renamed grandchild is enough to return false up through the recursion, and Entry
        // then writes the whole object plainly.
        for (std::size_t i = 0; i < x.size(); ++i) {
            const GameObject& ca = *x[i]->gameObject();
            const GameObject& cb = *y[i]->gameObject();
            if (ca.name() != cb.name() || ca.tag() != cb.tag() || ca.layer() != cb.layer() ||
                ca.activeSelf() != cb.activeSelf() || !SamePose(ca, cb) || !SameComponents(ca, cb, true) ||
                !SameChildren(ca, cb))
                return false;
        }
        return true;
    }

private:
    const GameObject& instance_;
    const GameObject& original_;
    const ObjectPaths& file_;
    AssetDatabase& assets_;
};

}  // namespace

ObjectWriter::ObjectWriter(AssetDatabase& assets, SaveContext& ctx, Mode mode, std::vector<const GameObject*> roots)
    : assets_(assets), ctx_(ctx), mode_(mode), roots_(std::move(roots)) {}

Json ObjectWriter::Entry(const GameObject& go, int depth) {
    // Uses the builder's own limit so that a file is refused on writing, not on a later load. With
    // a limit of 100, depths 0 to 100 pass and 101 fails.
    if (depth > ObjectBuilder::kMaxDepth)
        ctx_.Fail(fmt::format("objects nested deeper than {} levels cannot be read back", ObjectBuilder::kMaxDepth));
    if (const GameObject* original = go.clonedFrom()) {
        std::string path = assets_.TemplatePathOf(*original);
        TemplateComparison same(go, *original, *this, assets_);
        // The path is tested first, so an original without a template path costs no tree
        // comparison. SameComponents must also hold before InstanceEntry is called, because that
        // pairs the two component lists by index.
        if (!path.empty() && same.SameComponents(go, *original, false) && same.SameChildren(go, *original))
            return InstanceEntry(go, *original, path);
    }
    return PlainEntry(go, depth);
}

Json ObjectWriter::LayerValue(int layer) const {
    // By name when the name leads back to this layer, else by number.
    std::string name = LayerMask::LayerToName(layer);
    // If layers 8 and 9 shared a name that leads back to 8, layer 8 would be written by name and
    // layer 9 as the number 9.
    if (!name.empty() && LayerMask::NameToLayer(name) == layer) return name;
    return layer;
}

void ObjectWriter::WritePose(const GameObject& go, const GameObject* original, Json& entry) {
    const Transform& t = *go.transform();
    // A part of the pose is left out when it equals what the reader starts from: the template's
    // root for an instance, otherwise position 0, no rotation and scale 1. An instance moved to
    // (0, 0, 0) from a template at (0, 2, 0) therefore does get a "position".
    const bool samePosition = original ? t.localPosition() == original->transform()->localPosition()
                                       : t.localPosition() == Vector3(0, 0, 0);
    const bool sameRotation = original ? t.localRotation() == original->transform()->localRotation()
                                       : t.localRotation() == Quaternion::identity();
    const bool sameScale = original ? t.localScale() == original->transform()->localScale()
                                    : t.localScale() == Vector3(1, 1, 1);
    if (!samePosition) {
        auto at = ctx_.At("position");
        FieldCodec<Vector3>::Save(t.localPosition(), AsValue(entry["position"]), ctx_);
    }
    if (!sameRotation) {
        auto at = ctx_.At("rotation");
        FieldCodec<Quaternion>::Save(t.localRotation(), AsValue(entry["rotation"]), ctx_);
    }
    if (!sameScale) {
        auto at = ctx_.At("scale");
        FieldCodec<Vector3>::Save(t.localScale(), AsValue(entry["scale"]), ctx_);
    }
}

Json ObjectWriter::PlainEntry(const GameObject& go, int depth) {
    Json entry = Json::object();
    entry["name"] = go.name();
    // Tag, layer and active flag are written only when they differ from the defaults: untagged,
    // layer 0, active.
    if (go.tag() != Tag::Untagged()) entry["tag"] = go.tag().name();
    if (go.layer() != 0) entry["layer"] = LayerValue(go.layer());
    if (!go.activeSelf()) entry["active"] = false;
    WritePose(go, nullptr, entry);
    const auto components = DataComponents(go);
    if (!components.empty()) {
        auto at = ctx_.At("components");
        Json& list = entry["components"] = Json::array();
        // The index skips the Transform, so the context's pointer matches the place in the written
        // array: with a Transform, A and B on the object, A is at components/0.
        for (std::size_t i = 0; i < components.size(); ++i) {
            auto item = ctx_.At(i);
            list.push_back(ComponentEntry(*components[i]));
        }
    }
    const auto& children = go.transform()->children();
    if (!children.empty()) {
        auto at = ctx_.At("children");
        Json& list = entry["children"] = Json::array();
        for (std::size_t i = 0; i < children.size(); ++i) {
            auto item = ctx_.At(i);
            // Goes back through Entry, not PlainEntry, so a child cloned from a template can still
            // be written as an instance inside a plain parent.
            list.push_back(Entry(*children[i]->gameObject(), depth + 1));
        }
    }
    return entry;
}

Json ObjectWriter::InstanceEntry(const GameObject& go, const GameObject& original, const std::string& templatePath) {
    Json entry = Json::object();
    entry["template"] = templatePath;
    entry["name"] = go.name();
    if (go.tag() != original.tag()) entry["tag"] = go.tag().name();
    if (go.layer() != original.layer()) entry["layer"] = LayerValue(go.layer());
    // Either value may be written, because the template's root may itself be inactive; PlainEntry
    // only ever needs to write false.
    if (go.activeSelf() != original.activeSelf()) entry["active"] = go.activeSelf();
    WritePose(go, &original, entry);

    TemplateComparison same(go, original, *this, assets_);
    const auto mine = DataComponents(go), theirs = DataComponents(original);
    Json overrides = Json::array();
    auto at = ctx_.At("overrides");
    // `theirs[i]` exists and has the type of `mine[i]` only because Entry has already checked
    // SameComponents.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const Component& c = *mine[i];
        const bool enabledDiffers = c.enabled() != theirs[i]->enabled();
        std::vector<const DataField*> differing;
        for (const DataField* f : FieldsOf(c.type()))
            if (!same.SameField(*f, c, *theirs[i])) differing.push_back(f);
        if (!enabledDiffers && differing.empty()) continue;

        // Counts the overrides written so far, not the components: if components 0 and 2 differ,
        // the second is at overrides/1.
        auto item = ctx_.At(overrides.size());
        // An override sets fields on the first component of its type on the instance's root.
        const auto first = std::find_if(go.components().begin(), go.components().end(),
                                        [&](const auto& o) { return ComponentCasts::IsA(*o, c.type()); });
        if (first->get() != &c)
            ctx_.Fail(fmt::format("the instance of {} changes a {} that an earlier {} on its root hides from overrides",
                                  templatePath, c.type().name, c.type().name));
        Json o = {{"type", c.type().name}};
        if (enabledDiffers) o["enabled"] = c.enabled();
        for (const DataField* f : differing) {
            auto field = ctx_.At(f->name);
            // Saved again instead of reusing the compared value, since that one may hold "~" paths
            // which mean nothing in the file.
            f->Save(c, AsValue(o[f->name]), ctx_);
        }
        overrides.push_back(std::move(o));
    }
    if (!overrides.empty()) entry["overrides"] = std::move(overrides);
    return entry;
}

Json ObjectWriter::ComponentEntry(const Component& c) {
    const ComponentType& type = c.type();
    // The loader knows a type only by its name, so the name must lead back to this very type and
    // not to nothing or to another one.
    if (ComponentType::Find(type.name) != &type)
        ctx_.Fail(fmt::format("{} is not registered for data files (no LOOM_COMPONENT for it)", type.name));
    // Only plain entries need this check: they make the component anew, while an override changes
    // one that the template has already made.
    if (!type.create) ctx_.Fail(fmt::format("{} is abstract and cannot be read back", type.name));
    Json entry = {{"type", type.name}};
    if (!c.enabled()) entry["enabled"] = false;
    for (const DataField* f : FieldsOf(type)) {
        auto at = ctx_.At(f->name);
        f->Save(c, AsValue(entry[f->name]), ctx_);
    }
    return entry;
}

bool ObjectWriter::PathOf(const GameObject& go, std::string& path, const SaveContext& ctx) const {
    std::vector<const GameObject*> chain;  // from `go` up to its root
    for (const Transform* t = go.transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    const GameObject* top = chain.back();
    // A root outside this file gives false and leaves `path` untouched. An object that is in the
    // file but cannot be named goes to Fail instead, with the reason.
    if (std::find(roots_.begin(), roots_.end(), top) == roots_.end()) return false;

    // The loader takes the first object of a name at each step, and '/' separates the steps.
    auto unreachable = [&](const GameObject& o, std::string_view why) {
        ctx.Fail(fmt::format("it refers to \"{}\", which no path in this file reaches: {}", o.name(), why));
    };
    auto checkName = [&](const GameObject& o) {
        if (o.name().empty()) unreachable(o, "it has no name");
        if (o.name().find('/') != std::string::npos) unreachable(o, "its name holds a '/'");
    };
    std::string out;
    // A scene path starts with the root's name, a template path below the root: a Hand under Arm
    // under Body is "Body/Arm/Hand" in a scene and "Arm/Hand" in a template.
    if (mode_ == Mode::Scene) {
        checkName(*top);
        auto first = std::find_if(roots_.begin(), roots_.end(), [&](const GameObject* r) { return r->name() == top->name(); });
        if (*first != top) unreachable(*top, "an earlier root object has the same name");
        out = top->name();
    }
    // Starts just below the root and ends at `go`, index 0. For a root the chain has one element
    // and the loop does not run.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        const GameObject& o = *chain[i];
        checkName(o);
        for (const Transform* sibling : chain[i + 1]->transform()->children()) {
            // The first child with this name decides, as it does for the loader; siblings after it
            // may share the name.
            if (sibling->gameObject()->name() != o.name()) continue;
            if (sibling->gameObject() != &o) unreachable(o, "an earlier sibling has the same name");
            break;
        }
        if (!out.empty()) out += '/';
        out += o.name();
    }
    if (mode_ == Mode::Template && out == ".") unreachable(go, "a child of the root named \".\" is the root's path");
    // `out` is still empty here only for a template's root, whose path is ".".
    path = out.empty() ? "." : out;
    return true;
}

}  // namespace loom

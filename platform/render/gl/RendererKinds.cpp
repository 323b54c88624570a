// The registry's storage: kinds by class, kept at stable addresses (draw items point at them), and a
// cache from a renderer's exact class to the kind that draws it.
#include "platform/render/gl/RendererKinds.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/BuiltinRendererKinds.h"

namespace loom::gl {

namespace {

struct Entry {
    std::type_index type;
    RendererKind kind;
    bool (*matches)(const Renderer&);
};

struct Registry {
    std::vector<std::unique_ptr<Entry>> entries;                   // registration order
    std::vector<std::pair<std::type_index, const RendererKind*>> cache;  // exact class → kind (or null)

    Registry() {
        Add<MeshRenderer>(MeshRendererKind());
        Add<SkinnedMeshRenderer>(SkinnedMeshRendererKind());
        Add<LineRenderer>(LineRendererKind());
    }

    template <class T>
    void Add(const RendererKind& kind) {
        entries.push_back(std::make_unique<Entry>(
            Entry{typeid(T), kind, [](const Renderer& r) { return dynamic_cast<const T*>(&r) != nullptr; }}));
    }

    // The renderer's own class, else the base class registered last.
    const RendererKind* Resolve(const Renderer& r) const {
        const Entry* base = nullptr;
        for (const auto& e : entries) {
            if (e->type == std::type_index(typeid(r))) return &e->kind;
            if (e->matches(r)) base = e.get();
        }
        return base ? &base->kind : nullptr;
    }
};

Registry& Storage() {
    static Registry registry;
    return registry;
}

}  // namespace

void RendererKinds::Register(std::type_index type, const RendererKind& kind, Matches matches) {
    Registry& reg = Storage();
    reg.cache.clear();
    for (auto& e : reg.entries)
        if (e->type == type) {
            e->kind = kind;
            e->matches = matches;
            return;
        }
    reg.entries.push_back(std::make_unique<Entry>(Entry{type, kind, matches}));
}

const RendererKind* RendererKinds::Find(const Renderer& renderer) {
    Registry& reg = Storage();
    const std::type_index type(typeid(renderer));
    for (const auto& [t, kind] : reg.cache)
        if (t == type) return kind;
    const RendererKind* kind = reg.Resolve(renderer);
    reg.cache.emplace_back(type, kind);
    return kind;
}

}  // namespace loom::gl

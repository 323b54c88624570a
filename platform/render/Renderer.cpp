// Renderer: material slots, instances, the property block and the list of live renderers.
#include "platform/render/Renderer.h"

#include "platform/data/Reflect.h"

namespace loom {

namespace {
// Each engine context's renderers; a renderer stays in the lists of the context it was made in.
PerContext<InstanceList<Renderer>> gRenderers, gEnabled;
}  // namespace

InstanceList<Renderer>& Renderer::Instances() { return *gRenderers; }

InstanceList<Renderer>& Renderer::EnabledList() { return *gEnabled; }

Renderer::Renderer() { gRenderers.in(context()).Add(this, listed_); }

Renderer::~Renderer() {
    gEnabled.in(context()).Remove(enabledSlot_);
    gRenderers.in(context()).Remove(listed_);
}

void Renderer::EngineEnabled() { gEnabled.in(context()).Add(this, enabledSlot_); }

void Renderer::EngineDisabled() {
    gEnabled.in(context()).Remove(enabledSlot_);
    isVisible_ = false;  // nothing sees a disabled renderer; it is told again when it next comes into view
}

void Renderer::setSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(m);
    else sharedMaterials[0] = m;
}

bool Renderer::OwnsInstance(const Material* m) const {
    for (const auto& inst : instances_)
        if (inst.get() == m) return true;
    return false;
}

const std::vector<Material*>& Renderer::materials() {
    for (Material*& slot : sharedMaterials) {
        // Slots already holding an owned copy are skipped, which keeps repeated calls stable.
        // Slots {A, null, A} become {A1, null, A2}: a repeated asset gets one copy per slot.
        if (!slot || OwnsInstance(slot)) continue;
        auto copy = std::make_unique<Material>(*slot);
        copy->setName(slot->name() + " (Instance)");
        slot = copy.get();
        instances_.push_back(std::move(copy));
    }
    return sharedMaterials;
}

Material* Renderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m[0];
}

}  // namespace loom

LOOM_COMPONENT(loom::Renderer) {
    r.Field("materials", &loom::Renderer::sharedMaterials);
    r.Field("sortingOrder", &loom::Renderer::sortingOrder);
}

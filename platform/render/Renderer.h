// Renderer: what makes an object visible — its material slots, a per-renderer property block, sorting,
// its world-space bounds and whether a camera sees it this frame. Concrete renderers (MeshRenderer,
// SkinnedMeshRenderer, LineRenderer, ParticleSystemRenderer) add what they draw.
//
// Materials. sharedMaterials are the assets, shared by every renderer that lists them. The first call
// of material() or materials() replaces each slot with a copy owned by this renderer (its instance) and
// returns it; later calls return the same instances, so changing them changes this renderer alone.
// Instances live as long as the renderer. sharedMaterial() never makes a copy.
//
// Property blocks. SetPropertyBlock(block) makes the renderer's overrides exactly the block's values,
// replacing everything set before (it copies, so the caller's block may be reused); an empty block
// removes all overrides. GetPropertyBlock(block) replaces block's contents with the renderer's.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/InstanceList.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace loom {

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // The first slot of sharedMaterials, without making an instance.
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void setSharedMaterial(Material* m);

    // This renderer's own instances (made on first access; empty slots stay null).
    Material* material();
    const std::vector<Material*>& materials();
    // Assigning puts the given materials in the slots as they are (no copy is made).
    void setMaterial(Material* m) { setSharedMaterial(m); }
    void setMaterials(std::vector<Material*> m) { sharedMaterials = std::move(m); }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    // The overrides the GL side applies on top of each material.
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // Axis-aligned box around what the renderer draws, in world space.
    virtual Bounds bounds() const = 0;
    // Whether a camera saw the bounds in the last render (kept by the VisibilitySystem).
    bool isVisible() const { return isVisible_; }

    // Every renderer alive, in creation order (any scene, enabled or not).
    static const std::vector<Renderer*>& All() { return Instances().items(); }
    // The renderers that are enabled on active objects, in the order they were enabled: what drawing
    // and visibility walk each frame. A template's renderers are never here, so shipping more templates
    // costs a frame nothing.
    static const std::vector<Renderer*>& Enabled() { return EnabledList().items(); }

    // Data fields. sharedMaterials ("materials" in data files): the material slots, one per submesh;
    // after material()/materials() they hold this renderer's instances.
    std::vector<Material*> sharedMaterials;
    // Within a queue, higher orders draw later (on top).
    int sortingOrder = 0;
    // Whether its opaque draws go into the sun's shadow map (scenery far off the track need not).
    bool castShadows = true;
    // Whether the sun's shadows fall on it (scenery and thin trims need not: receiving costs every pixel).
    bool receiveShadows = true;

protected:
    void EngineEnabled() override;
    void EngineDisabled() override;

private:
    friend class VisibilitySystem;
    static InstanceList<Renderer>& Instances();
    static InstanceList<Renderer>& EnabledList();
    InstanceSlot listed_, enabledSlot_;

    bool OwnsInstance(const Material* m) const;

    std::vector<std::unique_ptr<Material>> instances_;
    MaterialPropertyBlock block_;
    bool isVisible_ = false;
};

}  // namespace loom

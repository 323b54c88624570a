// Layer names.
#include "platform/core/LayerMask.h"

#include <array>

namespace loom {
namespace {
// Keeps one process-wide table of 32 layer names, built on first use and shared by lookups, masks
// and edits. An empty string marks a free slot.
std::array<std::string, LayerMask::kCount>& Names() {
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n;
        n[0] = "Default"; n[1] = "TransparentFX"; n[2] = "Ignore Raycast"; n[4] = "Water"; n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& n = Names();
    // Free slots are skipped, so "" gives -1. If two layers share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[static_cast<std::size_t>(i)].empty() && n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit: "Default" and "UI" give 1 | 32 = 33.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

void LayerMask::Define(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetToDefaults() {
    auto& n = Names();
    // Clearing first also drops names given through Define.
    for (auto& s : n) s.clear();
    n[0] = "Default"; n[1] = "TransparentFX"; n[2] = "Ignore Raycast"; n[4] = "Water"; n[5] = "UI";
}

}  // namespace loom

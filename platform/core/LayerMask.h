// Layers: 32 named slots. The first few are the engine's own; the game names the rest in
// assets/settings/Layers.json (loaded by the data layer) or through Define.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace loom {

class LayerMask {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // "" when unnamed
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void Define(int layer, std::string name);
    static void ResetToDefaults();
};

}  // namespace loom

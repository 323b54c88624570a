// Light: a light source on an object. The game lights its scene with one directional light (the sun);
// it shines along its transform's +z. Point lights are carried as data for the GL side.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/InstanceList.h"

namespace loom {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light();
    ~Light() override;

    static const std::vector<Light*>& All() { return Instances().items(); }

    // Data fields.
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights: world units

private:
    static InstanceList<Light>& Instances();
    InstanceSlot listed_;
};

}  // namespace loom

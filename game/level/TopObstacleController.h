// TopObstacleController: an overhead obstacle of three parts (left, middle, right). On its first frame
// the whole obstacle takes its height as a vertical scale (0 to 15 units maps to scale 0 to 1), and each
// part takes its own fraction of it as its vertical scale.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace loomline {

class TopObstacleController : public loom::Component {
public:
    static constexpr float kFullHeight = 15.0f;  // the height that keeps the obstacle's own scale at 1

    // Scene data.
    loom::Ref<loom::Transform> LeftObstacle;
    loom::Ref<loom::Transform> MidObstacle;
    loom::Ref<loom::Transform> RightObstacle;
    float obstacleHeight = 0.0f;               // units, 0 to 15
    std::vector<float> obstacleHeightPercents;  // vertical scales of left, middle, right

    void Start() override;
};

}  // namespace loomline

// TopObstacleControllerV2: the three-part overhead obstacle whose parts hang at random heights. On its
// first frame each part (left, middle, right, drawn in that order) is placed at a height between 3 and 5
// units; the heights are kept in obstacleHeightPercents.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace loomline {

class TopObstacleControllerV2 : public loom::Component {
public:
    static constexpr float kLowest = 3.0f;
    static constexpr float kHighest = 5.0f;

    // Scene data.
    loom::Ref<loom::Transform> LeftObstacle;
    loom::Ref<loom::Transform> MidObstacle;
    loom::Ref<loom::Transform> RightObstacle;
    float obstacleHeight = 5.0f;
    std::vector<float> obstacleHeightPercents;  // receives the three chosen heights

    void Start() override;
    void SetObstacleHeights();
};

}  // namespace loomline

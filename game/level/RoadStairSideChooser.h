// RoadStairSideChooser: a stair piece of a level template that, on its first frame, mirrors itself to
// the other side of the track (across x = 0) half of the time, so the same template climbs on either side.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class RoadStairSideChooser : public loom::Component {
public:
    void Start() override;
};

}  // namespace loomline

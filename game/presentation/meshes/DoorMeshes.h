// DoorMeshes: the colour-door gate. The gate stands on y = 0 across the track, centred on x = 0, with
// its two doors at x ±2.7 (where the signs go):
//   "DoorFrame"    posts at x −5.4, 0 and 5.4 and a beam on top, 4.6 high: 0 frame
//   "DoorPanel"    one door's see-through panel, 5 wide and 4 high, standing on y = 0, 0.08 thick:
//                  0 panel (coloured per side through the four colour properties; a transparent
//                  material lets the character show through)
//   "SignCorrect"  a tick, about 1 across, 0.2 deep, centred: 0 sign
//   "SignWrong"    a cross of the same size: 0 sign
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class DoorMeshes {
public:
    static std::unique_ptr<loom::Mesh> Frame();
    static std::unique_ptr<loom::Mesh> Panel();
    static std::unique_ptr<loom::Mesh> SignCorrect();
    static std::unique_ptr<loom::Mesh> SignWrong();
};

}  // namespace loomline

// EffectMeshes: the pieces the doors, obstacles and suction props throw about. Centred unless said:
//   "Scissors"    open scissors about 1 long, pointing +z: 0 blades, 1 handles
//   "Skewer"      a knitting needle standing on y = 0, 1.2 long, with a knob on top: 0 needle, 1 knob
//   "SkewerPack"  three needles fanned out from a point at the origin: 0 needles, 1 knobs
//   "ClothPiece"  a crumpled scrap of cloth about 0.5 across: 0 cloth (draw with "_Cull" 0)
//   "ClothStrip"  a ribbon torn off the dress, 0.2 wide and 0.6 long with ragged ends, along z: 0 cloth
//   "RopePiece"   a short loose strand of yarn about 0.8 long: 0 yarn
//   "SuctionFan"  a funnel on a stand whose mouth faces −z (the approaching character), 2 high: 0 body,
//                 1 the inside of the mouth
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class EffectMeshes {
public:
    static std::unique_ptr<loom::Mesh> Scissors();
    static std::unique_ptr<loom::Mesh> Skewer();
    static std::unique_ptr<loom::Mesh> SkewerPack();
    static std::unique_ptr<loom::Mesh> ClothPiece();
    static std::unique_ptr<loom::Mesh> ClothStrip();
    static std::unique_ptr<loom::Mesh> RopePiece();
    static std::unique_ptr<loom::Mesh> SuctionFan();
};

}  // namespace loomline

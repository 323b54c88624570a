// MoveType: how a ground obstacle moves. The numbers are the stored form in level templates and never
// change.
#pragma once

namespace loomline {

enum class MoveType : int {
    position = 0,             // back and forth between the start position and start + the move amount
    rotation = 1,             // endless spin: the local rotation advances by the move amount every sweep
    rotateAndBack = 2,        // swings between the start rotation and start + the move amount
    positionWithRolling = 3,  // slides like position and rolls as it slides
};

}  // namespace loomline

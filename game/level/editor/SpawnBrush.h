// SpawnBrush: what a left click of the level editing tool places on the surface under the mouse.
#pragma once

namespace loomline {

enum class SpawnBrush : int { NONE = 0, Collectible = 1, Obstacle = 2, Diamond = 3, Stair = 4 };

}  // namespace loomline

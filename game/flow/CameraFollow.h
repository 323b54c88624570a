// CameraFollow: what the level and the character need of the trailing camera — the new character to
// follow each level (from the level spawner) and word that the dress failed (from the dress, so the
// camera swoops in instead of freezing). The camera follower (game/presentation) installs itself here:
// the presentation sits above the level and the character and watches them, so they name no class of
// its.
#pragma once

#include "game/common/Installable.h"

namespace loom {
class Transform;
}

namespace loomline {

class CameraFollow : public Installable<CameraFollow> {
public:
    virtual void FollowObject(loom::Transform* target) = 0;
    virtual void DressFailed() = 0;

protected:
    ~CameraFollow() = default;
};

}  // namespace loomline

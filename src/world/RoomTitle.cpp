/*
 * Passes its title to the room banner when the character enters; a scene without a banner is left
 * alone.
 */
#include "world/RoomTitle.h"

#include "game/RoomBanner.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"

namespace dustup {

DUSTUP_KIND(RoomTitle) { kind.field("title", &RoomTitle::title); }

void RoomTitle::onTriggerBegin(Collider& other) {
    if (other.object().compareTag(tags::Player) && RoomBanner::instance) RoomBanner::instance->show(title);
}

}  // namespace dustup

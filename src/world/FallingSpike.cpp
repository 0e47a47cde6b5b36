/*
 * Hurts the character by 1 on contact and schedules the spike's removal.
 */
#include "world/FallingSpike.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(FallingSpike) {}

namespace {
constexpr float kRemoveAfterHit = 3;
}  // namespace

void FallingSpike::onCollisionBegin(const Collision& collision) {
    if (!collision.object().compareTag(tags::Player)) return;
    PlayerHealth::instance->PlayerHurt(1);
    // The spike stays for 3 seconds, so a fresh contact meanwhile calls PlayerHurt again.
    world().destroy(object(), kRemoveAfterHit);
}

}  // namespace dustup

/*
 * Funnels four contact callbacks, begin and stay for both triggers and collisions, into one tag
 * check that hurts the character by 1 per call.
 */
#include "world/Obstacles.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(Obstacles) {}

void Obstacles::onTriggerBegin(Collider& other) { hurtPlayer(other.object()); }
void Obstacles::onTriggerStay(Collider& other) { hurtPlayer(other.object()); }
void Obstacles::onCollisionBegin(const Collision& collision) { hurtPlayer(collision.object()); }
void Obstacles::onCollisionStay(const Collision& collision) { hurtPlayer(collision.object()); }

// Static because the other object's tag alone decides; the obstacle holds no state.
void Obstacles::hurtPlayer(const Object& other) {
    if (other.compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(1);
}

}  // namespace dustup

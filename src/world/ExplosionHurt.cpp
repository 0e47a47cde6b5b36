/*
 * Deals damage by tag to what enters the blast: the player through its shared instance, an enemy
 * through its own EnemyMove.
 */
#include "world/ExplosionHurt.h"

#include "enemies/EnemyMove.h"
#include "platform/core/Kind.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(ExplosionHurt) {
    kind.field("damagePlayer", &ExplosionHurt::damagePlayer).field("damageEnemy", &ExplosionHurt::damageEnemy);
}

void ExplosionHurt::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag("Player")) PlayerHealth::instance->PlayerHurt(damagePlayer);
    // Each enemy takes the full amount, whatever its distance from the centre.
    if (hit.compareTag("Enemy")) hit.getComponent<EnemyMove>()->EnemyDamage(damageEnemy);
}

}  // namespace dustup

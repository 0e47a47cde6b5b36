/*
 * Binds the fields of a boss step to the names level data uses for them. There is no logic here:
 * BossController picks the running step from its list and reads these values from it every frame
 * it acts.
 */
#include "bosses/BossAction.h"

#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(BossAction) {
    kind.field("actionLength", &BossAction::actionLength)
        .field("shouldChasePlayer", &BossAction::shouldChasePlayer)
        .field("moveSpeed", &BossAction::moveSpeed)
        .field("shouldShoot", &BossAction::shouldShoot)
        .field("bulletToShoot", &BossAction::bulletToShoot)
        .field("timeBetweenShots", &BossAction::timeBetweenShots)
        .field("rotateWheel", &BossAction::rotateWheel)
        .field("shotPoints", &BossAction::shotPoints)
        .field("enemyObject", &BossAction::enemyObject)
        .field("timeBetweenEnemy", &BossAction::timeBetweenEnemy)
        .field("enemyShotPoints", &BossAction::enemyShotPoints);
}

}  // namespace dustup

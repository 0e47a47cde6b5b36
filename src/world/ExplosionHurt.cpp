/*
 * Turns each entry into the trigger into damage chosen by tag: the character is hurt through
 * PlayerHealth, a standard enemy through the intake looked up for its tag.
 */
#include "world/ExplosionHurt.h"

#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(ExplosionHurt) {
    kind.field("damagePlayer", &ExplosionHurt::damagePlayer).field("damageEnemy", &ExplosionHurt::damageEnemy);
}

namespace {
// The standard enemy's intake, found once the kinds have registered.
const DamageIntake& standardEnemy() {
    // Looked up at the first enemy hit, not at program start, then shared by every explosion.
    static const DamageIntake& intake = damageIntakeFor(tags::Enemy);
    return intake;
}
}  // namespace

void ExplosionHurt::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damagePlayer);
    if (hit.compareTag(tags::Enemy)) standardEnemy().take(hit, damageEnemy);
}

}  // namespace dustup

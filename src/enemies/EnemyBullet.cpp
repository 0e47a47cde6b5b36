#include "enemies/EnemyBullet.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "platform/physics/Collider.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(EnemyBullet) { kind.field("speed", &EnemyBullet::speed).field("bulletPS", &EnemyBullet::bulletPS); }

namespace {
// Whatever enemy fired it, a shot takes one point off the player.
constexpr float kShotDamage = 1;
}  // namespace

void EnemyBullet::onStart() {
    // Aimed once; the shot does not home in, and its own rotation plays no part.
    moveDirection = (PlayerMove::instance->transform().position() - transform().position()).normalized();
}

void EnemyBullet::onFrame() {
    // Moved directly, not by physics.
    transform().translateWorld(moveDirection * speed * world().time().deltaTime());
}

void EnemyBullet::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Player)) {
        PlayerHealth::instance->PlayerHurt(kShotDamage);
        world().destroy(object());
    }
    if (hit.compareTag(tags::Wall)) {
        playEffect(world(), bulletPS, transform().position(), transform().rotation());
        world().destroy(object());
    }
}

void EnemyBullet::onInvisible() { world().destroy(object()); }

}  // namespace dustup

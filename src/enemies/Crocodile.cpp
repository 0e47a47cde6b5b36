#include "enemies/Crocodile.h"

#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(Crocodile) {
    kind.field("moveSpeed", &Crocodile::moveSpeed)
        .field("rangeToStop", &Crocodile::rangeToStop)
        .field("isMoving", &Crocodile::isMoving)
        .field("enemyHealth", &Crocodile::enemyHealth)
        .field("playerHurt", &Crocodile::playerHurt)
        .field("enemyHurtPS", &Crocodile::enemyHurtPS)
        .field("deathPS", &Crocodile::deathPS)
        .field("healthBar", &Crocodile::healthBar)
        .field("coin", &Crocodile::coin)
        .field("anim", &Crocodile::anim)
        .field("sr", &Crocodile::sr);
}

DUSTUP_DAMAGE_INTAKE(Crocodile, EnemyDamage, {.rank = 90, .tag = tags::Crocodile, .cue = &AudioManager::enemyHitAudio});

namespace {
const AnimatorParam kWalk("Walk");

constexpr float kBackOffShare = 2.5f;  // backs off below rangeToStop / this
constexpr float kWalkBackLength = 3;

bool playerPresent() { return PlayerMove::instance && PlayerMove::instance->activeAndEnabled(); }

// Distance in the plane only.
float planarDistance(Vec3 a, Vec3 b) { return distance({a.x, a.y, 0}, {b.x, b.y, 0}); }
}  // namespace

void Crocodile::onCreate() {
    rb = getComponent<Rigidbody>();
    maxEnemyHealth = enemyHealth;
}

void Crocodile::onFrame() {
    // The value left by the last frame and by the walk-back routines.
    anim->setBool(kWalk, isMoving);

    if (!sr->isVisible() || !playerPresent()) return;
    const float d = planarDistance(PlayerMove::instance->transform().position(), transform().position());
    const float frameTime = world().time().deltaTime();

    // Forward is always its own left, whichever side the player is on.
    if (d > rangeToStop) {
        isMoving = true;
        transform().translateSelf({-moveSpeed * frameTime, 0, 0});
    } else if (d > rangeToStop / kBackOffShare) {
        rb->setVelocity({});
        isMoving = false;
    } else {
        // One more routine every frame the player stays this close: each backs off one step.
        startRoutine(WalkRightCO());
    }
}

// Once the first of them has waited its time, the routines started later keep clearing
// isMoving, so "Walk" may read false while the crocodile is still backing away.
Routine Crocodile::WalkRightCO() {
    transform().translateSelf({moveSpeed * world().time().deltaTime(), 0, 0});
    isMoving = true;
    co_await wait(kWalkBackLength);
    rb->setVelocity({});
    isMoving = false;
}

void Crocodile::onCollisionBegin(const Collision& collision) {
    if (collision.object().compareTag(tags::Player)) burstOnPlayer(playerHurt, deathPS);
}

void Crocodile::EnemyDamage(float enemyDamage) {
    // isDead marks that the death has been handled; later hits only take health, show the
    // hurt effect and move the bar.
    if (!takeHit(enemyDamage) || isDead) return;
    isDead = true;
    moveSpeed = 0;
    burstDead(deathPS, coin);
}

}  // namespace dustup

#include "enemies/Circle.h"

#include "game/AudioManager.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(Circle) {
    kind.field("rotateSpeed", &Circle::rotateSpeed)
        .field("moveSpeed", &Circle::moveSpeed)
        .field("patrolPoints", &Circle::patrolPoints)
        .field("circleHealth", &Circle::circleHealth)
        .field("damagePlayer", &Circle::damagePlayer);
}

DUSTUP_DAMAGE_INTAKE(Circle, DamageCircle, {.rank = 30, .tag = tags::Circle, .cue = &AudioManager::oilBarrelHitAudio});

namespace {
constexpr float kPatrolPointReached = 0.1f;
}  // namespace

void Circle::onStart() {
    rb = getComponent<Rigidbody>();
    rendererBody = getComponent<SpriteRenderer>();
}

void Circle::onFrame() { transform().rotateSelf(rotateSpeed * world().time().deltaTime()); }

void Circle::onStep() {
    const Vec3 position = transform().position();
    const Vec3 target = patrolPoints[static_cast<std::size_t>(currentPatrolPoint)]->transform.position();
    moveDirection = target - position;
    // The next point is taken from the next step on; this step still heads for the old one.
    if (distance(position, target) < kPatrolPointReached) {
        currentPatrolPoint += 1;
        if (currentPatrolPoint >= static_cast<int>(patrolPoints.size())) currentPatrolPoint = 0;
    }
    // Normalised: full speed right up to the point.
    moveDirection = moveDirection.normalized();
    rb->setVelocity({moveSpeed * moveDirection.x, moveSpeed * moveDirection.y, 0});
}

void Circle::onTriggerBegin(Collider& other) {
    if (other.object().compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damagePlayer);
}

void Circle::DamageCircle(float) {
    // Every hit counts one, weak or strong. No effect, no coin, no kill.
    circleHealth -= 1;
    if (circleHealth <= 0) {
        AudioManager::instance->EnemyDeath();
        world().destroy(object());
    }
}

}  // namespace dustup

#include "enemies/EnemyMove.h"

#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(EnemyMove) {
    kind.field("moveSpeed", &EnemyMove::moveSpeed)
        .field("shouldChasePlayer", &EnemyMove::shouldChasePlayer)
        .field("rangeToChasePlayer", &EnemyMove::rangeToChasePlayer)
        .field("moveDirection", &EnemyMove::moveDirection)
        .field("enemyHealth", &EnemyMove::enemyHealth)
        .field("enemyHurtPS", &EnemyMove::enemyHurtPS)
        .field("shouldShoot", &EnemyMove::shouldShoot)
        .field("enemyBullet", &EnemyMove::enemyBullet)
        .field("firePoint", &EnemyMove::firePoint)
        .field("fireRate", &EnemyMove::fireRate)
        .field("rendererBody", &EnemyMove::rendererBody)
        .field("shootRange", &EnemyMove::shootRange)
        .field("shouldRunAway", &EnemyMove::shouldRunAway)
        .field("runAwayRange", &EnemyMove::runAwayRange)
        .field("shouldWander", &EnemyMove::shouldWander)
        .field("wanderLength", &EnemyMove::wanderLength)
        .field("pauseLength", &EnemyMove::pauseLength)
        .field("playerHurt", &EnemyMove::playerHurt)
        .field("shouldPatrol", &EnemyMove::shouldPatrol)
        .field("patrolPoints", &EnemyMove::patrolPoints)
        .field("coin", &EnemyMove::coin)
        .field("healthBar", &EnemyMove::healthBar)
        .field("anim", &EnemyMove::anim);
}

DUSTUP_DAMAGE_INTAKE(EnemyMove, EnemyDamage, {.rank = 10, .tag = tags::Enemy, .cue = &AudioManager::enemyHitAudio});

namespace {
const AnimatorParam kIsWalking("isWalking");

constexpr float kPatrolPointReached = 0.1f;

// The character can be chased, fled from and shot at while it is switched on.
bool playerPresent() { return PlayerMove::instance && PlayerMove::instance->activeAndEnabled(); }
}  // namespace

void EnemyMove::onCreate() { registerIfAbsent(instance, *this); }

void EnemyMove::onStart() {
    rb = getComponent<Rigidbody>();
    maxEnemyHealth = enemyHealth;
    fireCounter = fireRate;
    // A wandering enemy begins with a pause of exactly pauseLength.
    if (shouldWander) pauseCounter = pauseLength;
    currentPatrolPoint = 0;
}

void EnemyMove::onFrame() {
    // Off screen it makes no decisions: the body keeps its last velocity, the shot timer holds.
    if (rendererBody->isVisible()) {
        const Vec3 position = transform().position();
        const Vec3 playerPosition = PlayerMove::instance->transform().position();
        const bool present = playerPresent();
        const float playerDistance = distance(playerPosition, position);

        moveDirection = {};

        const bool chasing = present && playerDistance < rangeToChasePlayer && shouldChasePlayer;
        if (chasing) {
            moveDirection = playerPosition - position;
        } else {
            // The wander counters keep running under a patrol, which replaces their direction.
            if (shouldWander) wander();
            if (shouldPatrol) patrol();
        }

        // Fleeing wins over everything above.
        if (shouldRunAway && playerDistance < runAwayRange && present) moveDirection = position - playerPosition;

        moveDirection = moveDirection.normalized();
        rb->setVelocity({moveSpeed * moveDirection.x, moveSpeed * moveDirection.y, 0});

        // Mirrored while the player is to the right, present or not.
        transform().setLocalScale(playerPosition.x > position.x ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});

        if (shouldShoot && playerDistance < shootRange && present) {
            // Out of range the countdown holds, so the first shot in range comes after what was left.
            fireCounter -= world().time().deltaTime();
            if (fireCounter <= 0) {
                fireCounter = fireRate;
                world().spawn(enemyBullet, firePoint->transform.position(), firePoint->transform.rotation());
            }
        }
    }

    // Off screen this repeats the direction of the last visible frame.
    anim->setBool(kIsWalking, !(moveDirection == Vec3{}));
}

void EnemyMove::wander() {
    Random& random = world().random();
    const float frameTime = world().time().deltaTime();

    if (wanderCounter > 0) {
        wanderCounter -= frameTime;
        moveDirection = wanderDirection;
        if (wanderCounter <= 0) pauseCounter = random.range(pauseLength * 0.75f, pauseLength * 1.25f);
    }

    // In the same frame: a pause that begins now is already shortened by this frame, and a leg
    // that begins now first moves the enemy in the next frame.
    if (pauseCounter > 0) {
        pauseCounter -= frameTime;
        if (pauseCounter <= 0) {
            wanderCounter = random.range(wanderLength * 0.75f, wanderLength * 1.25f);
            const float x = random.range(-1.0f, 1.0f);
            const float y = random.range(-1.0f, 1.0f);
            wanderDirection = {x, y, 0};
        }
    }
}

void EnemyMove::patrol() {
    // A route without points has nowhere to lead: the enemy keeps whatever it did without it.
    if (patrolPoints.empty()) return;

    const Vec3 position = transform().position();
    const Vec3 target = patrolPoints[static_cast<std::size_t>(currentPatrolPoint)]->transform.position();
    moveDirection = target - position;
    if (distance(position, target) < kPatrolPointReached) {
        currentPatrolPoint += 1;
        if (currentPatrolPoint >= static_cast<int>(patrolPoints.size())) currentPatrolPoint = 0;
    }
}

void EnemyMove::onCollisionStay(const Collision& collision) {
    // Only wanderers hurt by touch; the character's invincibility spaces the hurts out.
    if (collision.object().compareTag(tags::Player) && shouldWander) PlayerHealth::instance->PlayerHurt(playerHurt);
}

void EnemyMove::EnemyDamage(float enemyDamage) {
    // isDead marks that the kill has been counted and the coin dropped: every hit on a dead
    // enemy repeats the death, but counts the kill and drops the coin once.
    if (!takeHit(enemyDamage)) return;
    moveSpeed = 0;
    shouldShoot = false;
    fallDead(*rendererBody, coin);
}

}  // namespace dustup

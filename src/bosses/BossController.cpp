/*
 * Runs the boss from onFrame: a timer picks the current entry of actions, and that entry decides
 * the velocity and whether anything is fired. Damage arrives separately through BossRoomHealth,
 * which lowers currentHealth; onFrame compares that with maxHealth to choose between chasing and
 * fleeing, and between volleys and spawn waves. onStart must run before the first hit, since it
 * records maxHealth, the divisor for the health bar.
 */
#include "bosses/BossController.h"

#include "game/AudioManager.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(BossController) {
    kind.instanceSlot(&BossController::instance);
    kind.field("actions", &BossController::actions)
        .field("currentHealth", &BossController::currentHealth)
        .field("healthBar", &BossController::healthBar)
        .field("deathEffect", &BossController::deathEffect)
        .field("levelExit", &BossController::levelExit)
        .field("damageToPlayer", &BossController::damageToPlayer)
        .field("rotateSpeed", &BossController::rotateSpeed)
        .field("rendererBody", &BossController::rendererBody);
}

DUSTUP_DAMAGE_INTAKE(BossController, BossRoomHealth,
                     {.rank = 60, .tag = tags::BossRoom, .cue = &AudioManager::oilBarrelHitAudio});

namespace {
// At or below these shares of the starting health the boss flees, then spawns enemies.
constexpr float kFleeShare = 0.5f;
// With a starting health of 100, the boss flees from 50 down and spawns enemies from 30 down.
constexpr float kSpawnShare = 0.3f;
}  // namespace

void BossController::onCreate() { registerIfAbsent(instance, *this); }

void BossController::onStart() {
    actionCounter = actions[static_cast<std::size_t>(currentAction)]->actionLength;
    rb = getComponent<Rigidbody>();
    maxHealth = currentHealth;
}

void BossController::onFrame() {
    // Unseen, it drifts on with its last velocity and its timers stand still.
    if (!rendererBody->isVisible()) return;

    // The frame that switches actions does nothing else.
    if (actionCounter <= 0) {
        // The index wraps, so with three actions 2 is followed by 0. Time overrun by the old
        // action is dropped, and the body keeps its last velocity for this frame.
        currentAction += 1;
        if (currentAction >= static_cast<int>(actions.size())) currentAction = 0;
        actionCounter = actions[static_cast<std::size_t>(currentAction)]->actionLength;
        return;
    }
    const float frameTime = world().time().deltaTime();
    actionCounter -= frameTime;

    const BossAction& action = *actions[static_cast<std::size_t>(currentAction)];

    moveDirection = {};
    if (action.shouldChasePlayer) {
        const Vec3 position = transform().position();
        const Vec3 playerPosition = PlayerMove::instance->transform().position();
        moveDirection = {playerPosition.x - position.x, playerPosition.y - position.y, 0};
        // Only the sign flips, so fleeing is as fast as chasing: an offset of (3, 4) gives (0.6,
        // 0.8) in the chase and (-0.6, -0.8) in flight.
        if (currentHealth <= maxHealth * kFleeShare) moveDirection = -moveDirection;
        moveDirection = moveDirection.normalized();
    }
    // A standing action stops the boss dead.
    rb->setVelocity(moveDirection * action.moveSpeed);

    if (!action.shouldShoot) return;

    if (currentHealth > maxHealth * kSpawnShare) {
        // The countdown starts at zero, so the first shooting frame fires at once. Later volleys
        // come at most once a frame.
        shotCounter -= frameTime;
        if (shotCounter > 0) return;
        shotCounter = action.timeBetweenShots;
        // Turned before the loop, so points sitting on the wheel fire from their new angles.
        action.rotateWheel->transform.rotateSelf(rotateSpeed);
        for (const Ref<Object>& point : action.shotPoints)
            world().spawn(action.bulletToShoot, point->transform.position(), point->transform.rotation());
    } else {
        enemySpawnCounter -= frameTime;
        if (enemySpawnCounter > 0) return;
        enemySpawnCounter = action.timeBetweenEnemy;
        for (const Ref<Object>& point : action.enemyShotPoints) {
            // Drawn anew for each point, so one wave can mix kinds. The result is used as an
            // index, so enemyObject must not be empty.
            const int kind = world().random().range(0, static_cast<int>(action.enemyObject.size()));
            world().spawn(action.enemyObject[static_cast<std::size_t>(kind)], point->transform.position(),
                          Quat::identity());
        }
    }
}

// Contact hurts even while the boss is unseen, because this does not pass through onFrame's
// visibility check.
void BossController::onCollisionStay(const Collision& collision) {
    if (collision.object().compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damageToPlayer);
}

void BossController::BossRoomHealth(float damage) {
    currentHealth -= damage;
    healthBar->setFillAmount(currentHealth / maxHealth);
    if (currentHealth <= 0) {
        AudioManager::instance->EnemyDeath();
        playEffect(world(), deathEffect, transform().position(), transform().rotation());
        levelExit->setActive(true);
        // Switched off, not destroyed: its shots watch for this and remove themselves.
        object().setActive(false);
    }
}

}  // namespace dustup

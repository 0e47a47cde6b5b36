/*
 * Moves a bubble by hand each frame along moveDirection at bulletSpeed, and one routine changes
 * both values once, part way through the flight. The bubble ends in one of three ways: touching
 * the character, being popped through the damage intake, or leaving view. Only the pop leaves an
 * effect behind.
 */
#include "bosses/BlowBubble.h"

#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(BlowBubble) {
    kind.field("moveDirection", &BlowBubble::moveDirection)
        .field("bulletSpeed", &BlowBubble::bulletSpeed)
        .field("speedIncrease", &BlowBubble::speedIncrease)
        .field("fxEnemyDeath", &BlowBubble::fxEnemyDeath)
        .field("reduceLives", &BlowBubble::reduceLives)
        .operation("BombDestroy", &BlowBubble::BombDestroy);
}

DUSTUP_DAMAGE_INTAKE(BlowBubble, BombDestroy,
                     {.rank = 110, .tag = tags::Bubble, .impact = false, .cue = &AudioManager::enemyHitAudio});

namespace {
constexpr float kShortestDrift = 0.75f;
constexpr float kLongestDrift = 1.5f;
constexpr float kBurstLife = 0.75f;
}  // namespace

void BlowBubble::onCreate() { rb = getComponent<Rigidbody>(); }

// The level's speed is saved before the routine starts, because the routine builds the aimed speed
// from that copy.
void BlowBubble::onStart() {
    tempBulletSpeed = bulletSpeed;
    // Blown at a dead character it only drifts.
    if (PlayerHealth::instance->currentHealth > 0) startRoutine(FastDirectionCO());
}

Routine BlowBubble::FastDirectionCO() {
    co_await wait(world().random().range(kShortestDrift, kLongestDrift));
    // Aimed once, at where the character is now; it does not follow.
    const Vec3 player = PlayerMove::instance->transform().position();
    const Vec3 position = transform().position();
    // Unit length makes bulletSpeed the true speed from here on. The drift direction is used as
    // given, so a length of 1.5 at speed 2 drifts at 3 units per second.
    moveDirection = Vec3{player.x - position.x, player.y - position.y, 0}.normalized();
    bulletSpeed = tempBulletSpeed + speedIncrease;
}

void BlowBubble::onFrame() {
    transform().translateWorld(Vec3{moveDirection.x, moveDirection.y, 0} * bulletSpeed * world().time().deltaTime());
}

void BlowBubble::onTriggerBegin(Collider& other) {
    if (other.object().compareTag(tags::Player)) {
        PlayerHealth::instance->PlayerHurt(reduceLives);
        world().destroy(object());
    }
}

void BlowBubble::BombDestroy() {
    Ref<Object> burst = world().spawn(fxEnemyDeath, transform().position(), transform().rotation());
    // The burst is an object of its own, so it outlives the bubble, which goes at once.
    world().destroy(*burst, kBurstLife);
    world().destroy(object());
}

void BlowBubble::onInvisible() { world().destroy(object()); }

}  // namespace dustup

#include "enemies/Spider.h"

#include "game/AudioManager.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(Spider) {
    kind.field("moveSpeed", &Spider::moveSpeed)
        .field("moveDirection", &Spider::moveDirection)
        .field("rangeToChasePlayer", &Spider::rangeToChasePlayer)
        .field("enemyHealth", &Spider::enemyHealth)
        .field("playerHurt", &Spider::playerHurt)
        .field("enemyHurtPS", &Spider::enemyHurtPS)
        .field("deathPS", &Spider::deathPS)
        .field("rendererBody", &Spider::rendererBody)
        .field("healthBar", &Spider::healthBar)
        .field("coin", &Spider::coin)
        .field("anim", &Spider::anim);
}

DUSTUP_DAMAGE_INTAKE(Spider, EnemyDamage, {.rank = 80, .tag = tags::Spider, .cue = &AudioManager::enemyHitAudio});

namespace {
constexpr float kBurstDestroyDelay = 0.2f;

bool playerPresent() { return PlayerMove::instance && PlayerMove::instance->activeAndEnabled(); }
}  // namespace

void Spider::onCreate() {
    rb = getComponent<Rigidbody>();
    maxEnemyHealth = enemyHealth;
}

void Spider::onFrame() {
    const Vec3 position = transform().position();
    const Vec3 playerPosition = PlayerMove::instance->transform().position();

    // Off screen it makes no choice and coasts on the direction it last had.
    if (rendererBody->isVisible()) {
        moveDirection = {};
        if (distance(playerPosition, position) < rangeToChasePlayer && playerPresent())
            moveDirection = {playerPosition.x - position.x, playerPosition.y - position.y, 0};
    }

    moveDirection = moveDirection.normalized();
    rb->setVelocity(moveDirection * moveSpeed);

    // Mirrored while the player is to the right, seen or not.
    transform().setLocalScale(playerPosition.x > position.x ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
}

void Spider::onCollisionBegin(const Collision& collision) {
    if (!collision.object().compareTag(tags::Player)) return;
    // Bursting on the player counts no kill and drops no coin. The burst effect ends by itself.
    PlayerHealth::instance->PlayerHurt(playerHurt);
    AudioManager::instance->EnemyDeath();
    playEffect(world(), deathPS, transform().position(), transform().rotation());
    world().destroy(object(), kBurstDestroyDelay);
}

void Spider::EnemyDamage(float enemyDamage) {
    // isDead marks that the kill has been counted and the coin dropped: every hit on a dead
    // spider repeats the death, but counts the kill and drops the coin once.
    if (!takeHit(enemyDamage)) return;
    moveSpeed = 0;
    fallDead(*rendererBody, coin);
}

}  // namespace dustup

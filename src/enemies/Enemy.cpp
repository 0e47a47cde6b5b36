/*
 * Supplies the steps enemy kinds build their hits and deaths from. takeHit reports when the health
 * is gone, and the kind then runs fallDead or burstDead; burstOnPlayer is the separate ending on
 * contact. Each ending removes the object only after a delay, so further hits can arrive in
 * between, and isDead keeps those from being credited again.
 */
#include "enemies/Enemy.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "player/PlayerHealth.h"

namespace dustup {

namespace {
constexpr float kBurstScale = 2;
constexpr float kBurstLifetime = 1;
constexpr float kFallTilt = -90;
constexpr float kFallGravityScale = 25;
constexpr float kFallDestroyDelay = 1.25f;  // for a standard enemy also how long a cleared room waits to open
constexpr float kBurstDestroyDelay = 0.5f;
constexpr float kBurstOnPlayerDestroyDelay = 0.2f;
}  // namespace

bool Enemy::takeHit(float enemyDamage) {
    enemyHealth -= enemyDamage;
    playEffect(world(), enemyHurtPS, transform().position(), transform().rotation());
    // The kind must have set maxEnemyHealth by now. A hit of 10 on 40 of 50 leaves 30 and fills
    // the bar to 0.6.
    healthBar->setFillAmount(enemyHealth / maxEnemyHealth);
    // Exactly zero counts as gone, and every later hit returns true again.
    return enemyHealth <= 0;
}

void Enemy::creditKill(const TemplateRef& coin) {
    CurrencyManager::instance->EnemiesKilled();
    world().spawn(coin, transform().position(), transform().rotation());
}

void Enemy::playBurst(const TemplateRef& effect) {
    Ref<Object> burst = world().spawn(effect, transform().position(), transform().rotation());
    burst->transform.setLocalScale({kBurstScale, kBurstScale, kBurstScale});
    // The burst has its own timer and outlasts the enemy, which goes after 0.5 or 0.2 s.
    world().destroy(*burst, kBurstLifetime);
}

void Enemy::fallDead(SpriteRenderer& body, const TemplateRef& coin) {
    body.setColor({0, 0, 0, 1});
    // Set outright, not added, so a repeated lethal hit does not tip the body further.
    transform().setRotation(Quat::aboutZ(kFallTilt));
    rb->setGravityScale(kFallGravityScale);
    if (!isDead) {
        isDead = true;
        creditKill(coin);
    }
    AudioManager::instance->EnemyDeath();
    world().destroy(object(), kFallDestroyDelay);
}

void Enemy::burstDead(const TemplateRef& burst, const TemplateRef& coin) {
    playBurst(burst);
    // Nothing here checks isDead: a second call would credit a second kill and drop another coin.
    creditKill(coin);
    AudioManager::instance->EnemyDeath();
    world().destroy(object(), kBurstDestroyDelay);
}

void Enemy::burstOnPlayer(float playerHurt, const TemplateRef& burst) {
    PlayerHealth::instance->PlayerHurt(playerHurt);
    AudioManager::instance->EnemyDeath();
    playBurst(burst);
    world().destroy(object(), kBurstOnPlayerDestroyDelay);
}

}  // namespace dustup

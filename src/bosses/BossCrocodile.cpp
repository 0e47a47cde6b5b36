#include "bosses/BossCrocodile.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "game/DamageIntake.h"
#include "game/Progress.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(BossCrocodile) {
    kind.field("isMoving", &BossCrocodile::isMoving)
        .field("moveSpeed", &BossCrocodile::moveSpeed)
        .field("rangeToStop", &BossCrocodile::rangeToStop)
        .field("enemyHealth", &BossCrocodile::enemyHealth)
        .field("enemyHurtPS", &BossCrocodile::enemyHurtPS)
        .field("deathPS", &BossCrocodile::deathPS)
        .field("healthBar", &BossCrocodile::healthBar)
        .field("reduceLives", &BossCrocodile::reduceLives)
        .field("anim", &BossCrocodile::anim)
        .field("sr", &BossCrocodile::sr)
        .field("actions", &BossCrocodile::actions)
        .field("currentAction", &BossCrocodile::currentAction)
        .field("actionCounter", &BossCrocodile::actionCounter)
        .field("throwCowboy", &BossCrocodile::throwCowboy)
        .field("throwBubble", &BossCrocodile::throwBubble)
        .field("levelClearPanel", &BossCrocodile::levelClearPanel);
}

DUSTUP_DAMAGE_INTAKE(BossCrocodile, EnemyDamage,
                     {.rank = 120, .tag = tags::BossCrocodile, .cue = &AudioManager::enemyHitAudio});

namespace {
const AnimatorParam kWalk("Walk");

// Closer than rangeToStop divided by this, the boss backs away.
constexpr float kBackAwayDivisor = 2.5f;
constexpr float kBackAwayLength = 2;  // seconds each backing step keeps isMoving set
constexpr float kRemoveDelay = 0.5f;

bool playerPresent() { return PlayerMove::instance && PlayerMove::instance->activeAndEnabled(); }
}  // namespace

void BossCrocodile::onCreate() { rb = getComponent<Rigidbody>(); }

void BossCrocodile::onStart() {
    actionCounter = actions[static_cast<std::size_t>(currentAction)]->actionLength;
    maxEnemyHealth = enemyHealth;
}

void BossCrocodile::onFrame() {
    anim->setBool(kWalk, isMoving);

    const Vec3 position = transform().position();
    const Vec3 playerPosition = PlayerMove::instance->transform().position();
    const float d = distance(Vec3{playerPosition.x, playerPosition.y, 0}, Vec3{position.x, position.y, 0});
    const bool seen = sr->isVisible();
    const bool present = playerPresent();
    const float frameTime = world().time().deltaTime();

    if (seen && d > rangeToStop && present) {
        isMoving = true;
        // A direct step along its own facing, not a velocity.
        transform().translateSelf({-moveSpeed * frameTime, 0, 0});
    } else if (seen && d <= rangeToStop && present && d > rangeToStop / kBackAwayDivisor) {
        rb->setVelocity({});
        isMoving = false;
    } else if (seen && d <= rangeToStop / kBackAwayDivisor && present) {
        // A new one every such frame: one frame's step back per frame while the character is close.
        startRoutine(WalkRightCO());
    }

    // The timer runs seen or not; only copying the flags needs the boss to be seen.
    if (actionCounter > 0 && !deathRoutine) {
        actionCounter -= frameTime;
        if (seen) {
            const BossActionCrocodile& action = *actions[static_cast<std::size_t>(currentAction)];
            throwCowboy = action.shouldThrow;
            throwBubble = action.shouldBubble;
        }
    } else {
        currentAction += 1;
        if (currentAction >= static_cast<int>(actions.size())) currentAction = 0;
        actionCounter = actions[static_cast<std::size_t>(currentAction)]->actionLength;
    }
}

Routine BossCrocodile::WalkRightCO() {
    transform().translateSelf({moveSpeed * world().time().deltaTime(), 0, 0});
    isMoving = true;
    co_await wait(kBackAwayLength);
    rb->setVelocity({});
    isMoving = false;
}

void BossCrocodile::onCollisionStay(const Collision& collision) {
    if (collision.object().compareTag(tags::Player)) {
        rb->setVelocity({});
        PlayerHealth::instance->PlayerHurt(reduceLives);
    }
}

void BossCrocodile::EnemyDamage(float enemyDamage) {
    // isDead marks that the death steps have run: hits in the half second before removal still
    // land, but the death runs once. The boss drops no coin.
    if (!takeHit(enemyDamage) || isDead) return;
    isDead = true;
    moveSpeed = 0;
    playBurst(deathPS);
    CurrencyManager::instance->EnemiesKilled();
    AudioManager::instance->playerDeathAudio->play();
    levelClearPanel->setActive(true);
    recordLevelCleared();
    world().destroy(object(), kRemoveDelay);
}

}  // namespace dustup

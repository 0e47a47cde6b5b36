#include "enemies/Eater.h"

#include "game/AudioManager.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(Eater) {
    kind.field("spriteRenderer", &Eater::spriteRenderer)
        .field("startPos", &Eater::startPos)
        .field("targetPos", &Eater::targetPos)
        .field("moveSpeed", &Eater::moveSpeed)
        .field("eaterHealth", &Eater::eaterHealth)
        .field("damage", &Eater::damage)
        .field("eaterHurtPS", &Eater::eaterHurtPS);
}

DUSTUP_DAMAGE_INTAKE(
    Eater, EaterHealth,
    {.rank = 40, .tag = tags::EaterUp, .otherTag = tags::EaterDown, .cue = &AudioManager::oilBarrelHitAudio});

namespace {
constexpr float kPointReached = 0.1f;
constexpr float kHomewardShare = 0.5f;
constexpr float kRemoveDelay = 0.2f;
}  // namespace

void Eater::onStart() { moveDown = true; }

void Eater::onFrame() {
    // Off screen it stands, keeping its place and its heading.
    if (!spriteRenderer->isVisible()) return;

    const float frameTime = world().time().deltaTime();
    if (moveDown)
        transform().setPosition(
            moveTowards(transform().position(), targetPos->transform.position(), moveSpeed * frameTime));

    // Reaching the far point turns it back within the same frame...
    if (distance(transform().position(), targetPos->transform.position()) < kPointReached) moveDown = false;
    if (!moveDown)
        transform().setPosition(moveTowards(transform().position(), startPos->transform.position(),
                                            moveSpeed * kHomewardShare * frameTime));

    // ...while reaching home sends it out only from the next frame on.
    if (distance(transform().position(), startPos->transform.position()) < kPointReached) moveDown = true;
}

void Eater::onCollisionBegin(const Collision& collision) {
    if (collision.object().compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damage);
}

void Eater::onTriggerBegin(Collider& other) {
    if (other.object().compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damage);
}

void Eater::EaterHealth(float damage) {
    eaterHealth -= damage;
    playEffect(world(), eaterHurtPS, transform().position(), transform().rotation());
    // Every hit in its last moment plays the cue again. No coin, no kill.
    if (eaterHealth <= 0) {
        AudioManager::instance->playerDeathAudio->play();
        world().destroy(object(), kRemoveDelay);
    }
}

}  // namespace dustup

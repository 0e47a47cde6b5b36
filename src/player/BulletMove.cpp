#include "player/BulletMove.h"

#include <type_traits>

#include "bosses/BlowBubble.h"
#include "bosses/BossController.h"
#include "bosses/BossCrocodile.h"
#include "bosses/Level1Boss.h"
#include "enemies/Circle.h"
#include "enemies/Crocodile.h"
#include "enemies/Eater.h"
#include "enemies/EnemyMove.h"
#include "enemies/Sheriff.h"
#include "enemies/SheriffSpider.h"
#include "enemies/Spider.h"
#include "enemies/ToffCowboy.h"
#include "game/AudioManager.h"
#include "game/Feedback.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "platform/physics/Collider.h"
#include "world/PendulumAxe.h"

namespace dustup {

DUSTUP_KIND(BulletMove) {
    kind.field("bulletSpeed", &BulletMove::bulletSpeed)
        .field("damage", &BulletMove::damage)
        .field("bulletParticleSystem", &BulletMove::bulletParticleSystem);
}

namespace {

// One row of the hit routing. A matching row calls the intake of the kind found on the object
// hit, leaves the impact effect at the shot, starts the cue and destroys the shot, in that order.
struct HitRoute {
    Tag tag;
    Tag otherTag;                                // a second tag of the same row, or the first again
    void (*intake)(Object& hit, float damage);   // none for walls
    bool impact;
    Ref<AudioSource> AudioManager::*cue;         // none for walls
};

// Looks up kind K on the object hit and calls its damage intake with the shot's damage; an
// intake that takes no amount (the bubble's) is called without it.
template <class K, auto intake>
void reach(Object& hit, float damage) {
    K& target = *hit.getComponent<K>();
    if constexpr (std::is_invocable_v<decltype(intake), K&, float>)
        (target.*intake)(damage);
    else
        (target.*intake)();
}

// Tested top to bottom, and a match does not stop the testing: the level-one boss is named by
// two rows and so takes every shot twice, with two effects and two cues.
const HitRoute kHitRoutes[] = {
    {Tag("Wall"), Tag("Wall"), nullptr, true, nullptr},
    {Tag("Enemy"), Tag("Enemy"), reach<EnemyMove, &EnemyMove::EnemyDamage>, true, &AudioManager::enemyHitAudio},
    {Tag("Axe"), Tag("Axe"), reach<PendulumAxe, &PendulumAxe::DamageAxe>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("Circle"), Tag("Circle"), reach<Circle, &Circle::DamageCircle>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("EaterUp"), Tag("EaterDown"), reach<Eater, &Eater::EaterHealth>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("EnemyBoss1"), Tag("EnemyBoss1"), reach<Level1Boss, &Level1Boss::ReduceBossHealth>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("EnemyBoss1"), Tag("EnemyBoss1"), reach<Level1Boss, &Level1Boss::ReduceBossHealth>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("BossRoom"), Tag("BossRoom"), reach<BossController, &BossController::BossRoomHealth>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("Sheriff"), Tag("Sheriff"), reach<Sheriff, &Sheriff::ReduceSheriffHealth>, true, &AudioManager::oilBarrelHitAudio},
    {Tag("Spider"), Tag("Spider"), reach<Spider, &Spider::EnemyDamage>, true, &AudioManager::enemyHitAudio},
    {Tag("Crocodile"), Tag("Crocodile"), reach<Crocodile, &Crocodile::EnemyDamage>, true, &AudioManager::enemyHitAudio},
    {Tag("SheriffSpider"), Tag("SheriffSpider"), reach<SheriffSpider, &SheriffSpider::ReduceSheriffHealth>, true,
     &AudioManager::oilBarrelHitAudio},
    {Tag("Bubble"), Tag("Bubble"), reach<BlowBubble, &BlowBubble::BombDestroy>, false, &AudioManager::enemyHitAudio},
    {Tag("BossCrocodile"), Tag("BossCrocodile"), reach<BossCrocodile, &BossCrocodile::EnemyDamage>, true, &AudioManager::enemyHitAudio},
    {Tag("ToffCowboy"), Tag("ToffCowboy"), reach<ToffCowboy, &ToffCowboy::EnemyDamage>, true, &AudioManager::enemyHitAudio},
};

}  // namespace

void BulletMove::onStart() { rb = getComponent<Rigidbody>(); }

void BulletMove::onFrame() {
    // Set anew every frame: the heading given at creation, at a constant speed.
    rb->setVelocity(transform().right() * bulletSpeed);
}

void BulletMove::onInvisible() { world().destroy(object()); }

void BulletMove::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    for (const HitRoute& route : kHitRoutes) {
        if (hit.tag != route.tag && hit.tag != route.otherTag) continue;
        if (route.intake) {
            route.intake(hit, damage);
            flashHit(hit);
        }
        if (route.impact) playEffect(world(), bulletParticleSystem, transform().position(), transform().rotation());
        if (route.cue) ((*AudioManager::instance).*route.cue)->play();
        // Takes effect at the end of the frame; contacts reported until then are still routed.
        world().destroy(object());
    }
}

}  // namespace dustup

#include "player/BulletMove.h"

#include <string_view>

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
#include "platform/core/Kind.h"
#include "platform/core/World.h"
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
    std::string_view tag;
    std::string_view otherTag;                   // a second tag of the same row, or empty
    void (*intake)(Object& hit, float damage);   // none for walls
    bool impact;
    Ref<AudioSource> AudioManager::*cue;         // none for walls
};

void hitEnemy(Object& hit, float damage) { hit.getComponent<EnemyMove>()->EnemyDamage(damage); }
void hitAxe(Object& hit, float damage) { hit.getComponent<PendulumAxe>()->DamageAxe(damage); }
void hitCircle(Object& hit, float damage) { hit.getComponent<Circle>()->DamageCircle(damage); }
void hitEater(Object& hit, float damage) { hit.getComponent<Eater>()->EaterHealth(damage); }
void hitLevel1Boss(Object& hit, float damage) { hit.getComponent<Level1Boss>()->ReduceBossHealth(damage); }
void hitSpider(Object& hit, float damage) { hit.getComponent<Spider>()->EnemyDamage(damage); }
void hitCrocodile(Object& hit, float damage) { hit.getComponent<Crocodile>()->EnemyDamage(damage); }
void hitToffCowboy(Object& hit, float damage) { hit.getComponent<ToffCowboy>()->EnemyDamage(damage); }
void hitBossRoom(Object& hit, float damage) { hit.getComponent<BossController>()->BossRoomHealth(damage); }
// A bubble pops whatever the shot's damage.
void hitBubble(Object& hit, float) { hit.getComponent<BlowBubble>()->BombDestroy(); }
void hitBossCrocodile(Object& hit, float damage) { hit.getComponent<BossCrocodile>()->EnemyDamage(damage); }
void hitSheriff(Object& hit, float damage) { hit.getComponent<Sheriff>()->ReduceSheriffHealth(damage); }
void hitSheriffSpider(Object& hit, float damage) { hit.getComponent<SheriffSpider>()->ReduceSheriffHealth(damage); }

// Tested top to bottom, and a match does not stop the testing: the level-one boss is named by
// two rows and so takes every shot twice, with two effects and two cues.
constexpr HitRoute kHitRoutes[] = {
    {"Wall", "", nullptr, true, nullptr},
    {"Enemy", "", hitEnemy, true, &AudioManager::enemyHitAudio},
    {"Axe", "", hitAxe, true, &AudioManager::oilBarrelHitAudio},
    {"Circle", "", hitCircle, true, &AudioManager::oilBarrelHitAudio},
    {"EaterUp", "EaterDown", hitEater, true, &AudioManager::oilBarrelHitAudio},
    {"EnemyBoss1", "", hitLevel1Boss, true, &AudioManager::oilBarrelHitAudio},
    {"EnemyBoss1", "", hitLevel1Boss, true, &AudioManager::oilBarrelHitAudio},
    {"BossRoom", "", hitBossRoom, true, &AudioManager::oilBarrelHitAudio},
    {"Sheriff", "", hitSheriff, true, &AudioManager::oilBarrelHitAudio},
    {"Spider", "", hitSpider, true, &AudioManager::enemyHitAudio},
    {"Crocodile", "", hitCrocodile, true, &AudioManager::enemyHitAudio},
    {"SheriffSpider", "", hitSheriffSpider, true, &AudioManager::oilBarrelHitAudio},
    {"Bubble", "", hitBubble, false, &AudioManager::enemyHitAudio},
    {"BossCrocodile", "", hitBossCrocodile, true, &AudioManager::enemyHitAudio},
    {"ToffCowboy", "", hitToffCowboy, true, &AudioManager::enemyHitAudio},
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
        if (hit.tag != route.tag && (route.otherTag.empty() || hit.tag != route.otherTag)) continue;
        if (route.intake) route.intake(hit, damage);
        if (route.impact) world().spawn(bulletParticleSystem, transform().position(), transform().rotation());
        if (route.cue) ((*AudioManager::instance).*route.cue)->play();
        // Takes effect at the end of the frame; contacts reported until then are still routed.
        world().destroy(object());
    }
}

}  // namespace dustup

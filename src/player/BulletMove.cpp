#include "player/BulletMove.h"

#include "game/AudioManager.h"
#include "game/DamageIntake.h"
#include "game/Feedback.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "platform/physics/Collider.h"

namespace dustup {

DUSTUP_KIND(BulletMove) {
    kind.field("bulletSpeed", &BulletMove::bulletSpeed)
        .field("damage", &BulletMove::damage)
        .field("bulletParticleSystem", &BulletMove::bulletParticleSystem);
}

void BulletMove::onStart() { rb = getComponent<Rigidbody>(); }

void BulletMove::onFrame() {
    // Set anew every frame: the heading given at creation, at a constant speed.
    rb->setVelocity(transform().right() * bulletSpeed);
}

void BulletMove::onInvisible() { world().destroy(object()); }

void BulletMove::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    // The shot's own row, tested before the kinds that take hits: an impact effect and nothing else.
    if (hit.compareTag(tags::Wall)) {
        playEffect(world(), bulletParticleSystem, transform().position(), transform().rotation());
        world().destroy(object());
    }
    // Every kind is tested, by rank; a kind that takes several hits per shot (the level-one
    // boss) takes each with its own effect and cue.
    for (const DamageIntake& kind : damageIntakes()) {
        if (!kind.answers(hit.tag)) continue;
        for (int i = 0; i < kind.hitsPerShot; ++i) {
            kind.take(hit, damage);
            flashHit(hit);
            if (kind.impact) playEffect(world(), bulletParticleSystem, transform().position(), transform().rotation());
            if (kind.cue) ((*AudioManager::instance).*kind.cue)->play();
            // Takes effect at the end of the frame; contacts reported until then are still routed.
            world().destroy(object());
        }
    }
}

}  // namespace dustup

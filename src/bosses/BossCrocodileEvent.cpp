/*
 * Turns two calls from the throwing animation into a pause and a throw. DelayBetween freezes the
 * animator for the time that fits the current flag, and ThrowCowboy later spawns the object. Both
 * read the boss's flags at the moment they run and test the cowboy flag first, so they agree on
 * which wins when both are set.
 */
#include "bosses/BossCrocodileEvent.h"

#include "bosses/CowboySpin.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(BossCrocodileEvent) {
    kind.field("delayCowboy", &BossCrocodileEvent::delayCowboy)
        .field("delayBubble", &BossCrocodileEvent::delayBubble)
        .field("cowboy", &BossCrocodileEvent::cowboy)
        .field("bubble", &BossCrocodileEvent::bubble)
        .field("spwnPos", &BossCrocodileEvent::spwnPos)
        .field("throwDirectionX", &BossCrocodileEvent::throwDirectionX)
        .field("throwDirectionY", &BossCrocodileEvent::throwDirectionY)
        .field("torque", &BossCrocodileEvent::torque)
        .field("speed", &BossCrocodileEvent::speed)
        .field("bossCroc", &BossCrocodileEvent::bossCroc)
        .operation("DelayBetween", &BossCrocodileEvent::DelayBetween)
        .operation("ThrowCowboy", &BossCrocodileEvent::ThrowCowboy);
}

void BossCrocodileEvent::onCreate() { anim = getComponent<Animator>(); }

void BossCrocodileEvent::DelayBetween() { startRoutine(DelayCO()); }

// A switched-off animator freezes on its frame: the pause before the throw.
Routine BossCrocodileEvent::DelayCO() {
    // The flag picks the pause only. The boss may change its flags during the wait, and the throw
    // then follows the new ones.
    if (bossCroc->throwCowboy) {
        anim->setEnabled(false);
        co_await wait(delayCowboy);
        anim->setEnabled(true);
    } else if (bossCroc->throwBubble) {
        anim->setEnabled(false);
        co_await wait(delayBubble);
        anim->setEnabled(true);
    }
}

void BossCrocodileEvent::ThrowCowboy() {
    const Vec3 at = spwnPos->transform.position();
    if (bossCroc->throwCowboy) {
        Ref<Object> thrown = world().spawn(cowboy, at, Quat::identity());
        // Before the copy's first frame, where it takes its throw.
        Ref<CowboySpin> spin = thrown->getComponent<CowboySpin>();
        // CowboySpin turns these into forces in its onStart, multiplying x by its own speed: 4
        // here with a speed of 2 pushes with 8, while y goes through unscaled.
        spin->throwDiretion = {throwDirectionX, throwDirectionY, 0};
        spin->torque = torque;
    } else if (bossCroc->throwBubble) {
        // A bubble needs no setup, as it finds its own aim.
        world().spawn(bubble, at, Quat::identity());
    }
}

}  // namespace dustup

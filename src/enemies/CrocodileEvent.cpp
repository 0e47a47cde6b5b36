#include "enemies/CrocodileEvent.h"

#include "enemies/ToffBomb.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(CrocodileEvent) {
    kind.field("isBubble", &CrocodileEvent::isBubble)
        .field("delay", &CrocodileEvent::delay)
        .field("tofBomb", &CrocodileEvent::tofBomb)
        .field("spwnPos", &CrocodileEvent::spwnPos)
        .field("throwDirectionX", &CrocodileEvent::throwDirectionX)
        .field("throwDirectionY", &CrocodileEvent::throwDirectionY)
        .field("torque", &CrocodileEvent::torque)
        .field("speed", &CrocodileEvent::speed)
        .field("minDistance", &CrocodileEvent::minDistance)
        .operation("Delay", &CrocodileEvent::Delay)
        .operation("ThrowBomb", &CrocodileEvent::ThrowBomb);
}

void CrocodileEvent::onCreate() { anim = getComponent<Animator>(); }

void CrocodileEvent::Delay() { startRoutine(DelayCO()); }

// A switched-off animator freezes on its current frame.
Routine CrocodileEvent::DelayCO() {
    anim->setEnabled(false);
    co_await wait(delay);
    anim->setEnabled(true);
}

void CrocodileEvent::ThrowBomb() {
    Ref<Object> thrown = world().spawn(tofBomb, spwnPos->transform.position(), Quat::identity());
    if (isBubble) return;

    // All in place before the bomb's first frame, where it pushes off.
    ToffBomb& bomb = *thrown->getComponent<ToffBomb>();
    bomb.throwDiretion.x = throwDirectionX;
    bomb.throwDiretion.y = throwDirectionY;
    bomb.torque = torque;
    // A farther player gets a bomb pushed harder sideways; the vertical force does not scale.
    const Vec3 player = PlayerMove::instance->transform().position();
    const Vec3 own = transform().position();
    const float d = distance({player.x, player.y, 0}, {own.x, own.y, 0});
    bomb.speed = speed * (d / minDistance);
}

}  // namespace dustup

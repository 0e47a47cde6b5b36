#include "enemies/GenieOut.h"

#include "game/AudioManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace dustup {

DUSTUP_KIND(GenieOut) { kind.field("goodGenie", &GenieOut::goodGenie).field("badGenie", &GenieOut::badGenie); }

namespace {
constexpr Vec3 kGenieRise{0, 1, 0};
}

void GenieOut::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::PlayerBullet)) return;

    AudioManager::instance->genieOutAudio->play();
    const int draw = world().random().range(0, 2);
    // A second shot before the vessel is gone sounds again but lets out no second genie.
    if (!genieOut) {
        genieOut = true;
        world().spawn(draw == 1 ? badGenie : goodGenie, transform().position() + kGenieRise, Quat::identity());
    }
    world().destroy(object());
}

}  // namespace dustup

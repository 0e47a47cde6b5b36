#include "enemies/GoodGenie.h"

#include "enemies/GoodGenieBullet.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace dustup {

DUSTUP_KIND(GoodGenie) {
    kind.field("goodGenieBullet", &GoodGenie::goodGenieBullet)
        .field("fireRate", &GoodGenie::fireRate)
        .field("timeGenieOut", &GoodGenie::timeGenieOut)
        .field("_enemymove", &GoodGenie::_enemymove)
        .field("maxList", &GoodGenie::maxList);
}

void GoodGenie::onStart() {
    fireCounter = fireRate;
    sr = getComponent<SpriteRenderer>();
    // The list never holds more than maxList - 1 entries; room for them now keeps contacts
    // from allocating.
    if (maxList > 1) _enemymove.reserve(static_cast<std::size_t>(maxList - 1));
}

void GoodGenie::onFrame() {
    // Only the stay timer begun in the first frame can end the stay: one begun in any later
    // frame would fall due after the genie is gone, so none is begun after the first.
    if (!stayTimerBegun) {
        stayTimerBegun = true;
        startRoutine(GoodGenieOut());
    }
}

Routine GoodGenie::GoodGenieOut() {
    co_await wait(timeGenieOut);
    world().destroy(object());
}

void GoodGenie::onTriggerStay(Collider& other) {
    if (!other.object().compareTag(tags::Enemy)) return;

    // The same enemy is noted again on every report while there is room.
    Ref<EnemyMove> enemy = other.object().getComponent<EnemyMove>();
    list += 1;
    if (list < maxList) _enemymove.push_back(enemy);

    sr->flipX = enemy->transform().position().x < transform().position().x;

    // Once per enemy per step: more enemies in the area, faster fire.
    fireCounter -= world().time().deltaTime();
    if (fireCounter <= 0) {
        fireCounter = fireRate;
        Ref<Object> shot = world().spawn(goodGenieBullet, transform().position(), Quat::identity());
        // Only the first enemy ever noted is aimed at; once it is gone, shots have no target.
        if (!_enemymove.empty() && _enemymove.front().alive() && _enemymove.front()->activeAndEnabled())
            shot->getComponent<GoodGenieBullet>()->AddEnemy(_enemymove.front()->object().ref());
    }
}

}  // namespace dustup

#include "world/GunPickUp.h"

#include "game/AudioManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/GunShooting.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(GunPickUp) { kind.field("theGun", &GunPickUp::theGun); }

void GunPickUp::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player)) return;
    PlayerMove& player = *PlayerMove::instance;

    // Guns are the same kind when their names match exactly; every carried gun is compared.
    const std::string& name = theGun->root->getComponent<GunShooting>()->weaponName;
    bool owned = false;
    for (const auto& gun : player.availableGuns) owned = owned || gun->getComponent<GunShooting>()->weaponName == name;

    if (!owned) {
        Transform& pivot = player.gunHand->transform;
        Ref<Object> gun = world().spawn(theGun, pivot.position(), pivot.rotation());
        gun->setParent(&*player.gunHand, false);
        gun->transform.setLocalPosition({});
        gun->transform.setLocalRotation(Quat::identity());
        gun->transform.setLocalScale({1, 1, 1});
        player.availableGuns.push_back(gun);
        // Moves the hand one gun on: the new gun comes into hand only from the last gun.
        player.SwitchGun();
    }

    world().destroy(object());
    AudioManager::instance->coinCollectedAudio->play();
}

}  // namespace dustup

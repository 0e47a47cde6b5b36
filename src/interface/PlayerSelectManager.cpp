/*
 * Turns the menu's choice into the level's active objects when the component starts. It reads the
 * number through SelectCharacter::instance, so that component must be registered before this one
 * starts. The numbers 1, 2 and 3 must stay the ones SelectCharacter's select operations store.
 */
#include "interface/PlayerSelectManager.h"

#include "interface/SelectCharacter.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"

namespace dustup {

DUSTUP_KIND(PlayerSelectManager) {
    kind.field("goodPlayer", &PlayerSelectManager::goodPlayer)
        .required()
        .field("AmigoPlayer", &PlayerSelectManager::AmigoPlayer)
        .required()
        .field("AngelEyesPlayer", &PlayerSelectManager::AngelEyesPlayer)
        .required()
        .field("goodGunButton", &PlayerSelectManager::goodGunButton)
        .required()
        .field("amigoGunButton", &PlayerSelectManager::amigoGunButton)
        .required()
        .field("angelGunButton", &PlayerSelectManager::angelGunButton)
        .required();
}

void PlayerSelectManager::onStart() {
    // The menu's record outlives its scene; the choice is read from it as it was left.
    if (SelectCharacter::instance->selectedCharacter == 1) {
        // All six objects are set in each case, so the result does not depend on which of them the
        // scene had active.
        goodPlayer->setActive(true);
        AmigoPlayer->setActive(false);
        AngelEyesPlayer->setActive(false);
        goodGunButton->setActive(true);
        amigoGunButton->setActive(false);
        angelGunButton->setActive(false);
    }
    if (SelectCharacter::instance->selectedCharacter == 2) {
        goodPlayer->setActive(false);
        AmigoPlayer->setActive(true);
        AngelEyesPlayer->setActive(false);
        goodGunButton->setActive(false);
        amigoGunButton->setActive(true);
        angelGunButton->setActive(false);
    }
    // Any other number, such as 0 for no choice, matches no case and leaves the six objects as the
    // scene set them.
    if (SelectCharacter::instance->selectedCharacter == 3) {
        goodPlayer->setActive(false);
        AmigoPlayer->setActive(false);
        AngelEyesPlayer->setActive(true);
        goodGunButton->setActive(false);
        amigoGunButton->setActive(false);
        angelGunButton->setActive(true);
    }
}

}  // namespace dustup

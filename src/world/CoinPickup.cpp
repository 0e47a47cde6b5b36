/*
 * Plays the coin sound, adds the coins to the currency and destroys its own object when a
 * player-tagged collider enters the trigger; other colliders are ignored.
 */
#include "world/CoinPickup.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(CoinPickup) { kind.field("coins", &CoinPickup::coins); }

void CoinPickup::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player)) return;
    AudioManager::instance->coinCollectedAudio->play();
    CurrencyManager::instance->AddCoins(coins);
    world().destroy(object());
}

}  // namespace dustup

/*
 * Pays out, plays the coin sound and changes the sprite at the first collision with a
 * player-tagged object; the chest stays in the scene, so the coinsCollected flag is what stops a
 * second payout.
 */
#include "world/ChestCoins.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"

namespace dustup {

DUSTUP_KIND(ChestCoins) { kind.field("coins", &ChestCoins::coins).field("emptyChest", &ChestCoins::emptyChest); }

void ChestCoins::onStart() {
    sr = getComponent<SpriteRenderer>();
    coinsCollected = false;
}

void ChestCoins::onCollisionBegin(const Collision& collision) {
    if (!collision.object().compareTag(tags::Player) || coinsCollected) return;
    coinsCollected = true;
    AudioManager::instance->coinCollectedAudio->play();
    CurrencyManager::instance->AddCoins(coins);
    sr->sprite = emptyChest->sprite;
}

}  // namespace dustup

#pragma once
// A character in a level with a coin purse and shop items, built in code.
#include <memory>
#include <string>

#include "game/CurrencyManager.h"
#include "player/CharacterRig.h"
#include "shop/ShopBuyGun.h"
#include "shop/ShopIncHealth.h"

namespace dustup::test {

class ShopRig {
public:
    // The character carries one gun per name, the first in hand.
    explicit ShopRig(std::initializer_list<const char*> carried = {"Pistol"}, int coins = 0);

    // A gun template whose GunShooting carries `weaponName`.
    std::shared_ptr<Template> gunTemplate(const std::string& weaponName);
    // A gun item for sale, with its own hidden owned-gun notice.
    ShopBuyGun& gunItem(const std::string& weaponName, int cost);
    // A health item on a button of its own, started.
    ShopIncHealth& healthItem(float incHealth, int healthCost, int restoreHealth, int restHealthCost);

    // The name of the gun in hand.
    std::string inHand() const;
    int coins() const { return purse->currentCoins; }
    int coinSounds() const { return rig.audio->coinCollectedAudio->playCount(); }

    CharacterRig rig;
    CurrencyManager* purse = nullptr;
};

}  // namespace dustup::test

#include "shop/ShopBuyGun.h"

#include "game/CurrencyManager.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/GunShooting.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(ShopBuyGun) {
    kind.field("theGun", &ShopBuyGun::theGun)
        .required()
        .field("gunCost", &ShopBuyGun::gunCost)
        .field("alrdyHavGun", &ShopBuyGun::alrdyHavGun)
        .required()
        .operation("BuyGun", &ShopBuyGun::BuyGun);
}

void ShopBuyGun::BuyGun() {
    PlayerMove& player = *PlayerMove::instance;
    const std::string& onSale = theGun->root->getComponent<GunShooting>()->weaponName;

    // Every carried gun is compared, so the notice comes on however many match.
    bool owned = false;
    for (const Ref<Object>& gun : player.availableGuns)
        if (gun->getComponent<GunShooting>()->weaponName == onSale) {
            alrdyHavGun->setActive(true);
            owned = true;
        }
    if (owned || gunBought || CurrencyManager::instance->currentCoins < gunCost) return;

    Transform& hand = player.gunHand->transform;
    Ref<Object> gun = world().spawn(theGun, hand.position(), Quat::identity());
    gun->setParent(player.gunHand.get());
    gun->transform.setPosition(hand.position());
    gun->transform.setLocalRotation(Quat::identity());
    gun->transform.setLocalScale({1, 1, 1});
    player.availableGuns.push_back(gun);

    // Moves the hand on by one: the new gun is in hand only if the last one was.
    player.SwitchGun();
    CurrencyManager::instance->ReduceCoins(gunCost);
    gunBought = true;
}

}  // namespace dustup

/*
 * Builds a character, a coin purse and shop items in code inside one world, so that tests can buy
 * things without a scene. The constructor brings the character and purse to life first; the item
 * builders then add to the same `rig` and return the shop component for the test to drive.
 * `coins()` and `inHand()` read the outcome back from the purse and the character's movement
 * component.
 */
#include "shop/ShopRig.h"

namespace dustup::test {

ShopRig::ShopRig(std::initializer_list<const char*> carried, int coins) {
    for (const char* name : carried) {
        GunSpec setup;
        setup.name = name;
        rig.addGun(setup);
    }
    // The guns are added before this call, so the character already carries them when it is
    // created.
    rig.create();
    Object& purseObject = rig.h.object("CurrencyManager");
    purse = &purseObject.addComponent<CurrencyManager>();
    // Set before the purse is created and the frame below runs, so both already meet the starting
    // balance.
    purse->currentCoins = coins;
    rig.h.create(purseObject);
    rig.h.frames(1);
}

std::shared_ptr<Template> ShopRig::gunTemplate(const std::string& weaponName) {
    auto t = rig.h.makeTemplate(weaponName);
    GunShooting& g = t->root->addComponent<GunShooting>();
    g.weaponName = weaponName;
    g.isPistol = true;
    g.amtBulletsPerSet = 1;
    g.bullet = rig.bullet;
    auto picture = std::make_shared<Sprite>();
    picture->width = 48;
    picture->height = 16;
    g.gunImageSprite = picture;
    // A muzzle inside the template: the copy's reference points into the copy.
    Object& muzzle = t->root->newChild("Muzzle");
    g.bulletPos = muzzle.ref();
    // Scale 2 and a turn of 30 degrees differ from the identity, so a test can tell whether a copy
    // took over the template's own transform.
    t->root->transform.setLocalScale({2, 2, 1});
    t->root->transform.setLocalRotation(Quat::aboutZ(30));
    return t;
}

ShopBuyGun& ShopRig::gunItem(const std::string& weaponName, int cost) {
    Object& item = rig.h.object("Shop" + weaponName);
    ShopBuyGun& shop = item.addComponent<ShopBuyGun>();
    shop.theGun = gunTemplate(weaponName);
    shop.gunCost = cost;
    Object& notice = rig.h.object("AlreadyHave", &item);
    notice.setActive(false);
    shop.alrdyHavGun = notice.ref();
    // No frame is run here, unlike in healthItem(), so a test that needs one after creation runs
    // it itself.
    rig.h.create(item);
    return shop;
}

ShopIncHealth& ShopRig::healthItem(float incHealth, int healthCost, int restoreHealth, int restHealthCost) {
    Object& item = rig.h.object("HealthItem");
    item.addComponent<Button>();
    ShopIncHealth& shop = item.addComponent<ShopIncHealth>();
    shop.incHealth = incHealth;
    shop.healthCost = healthCost;
    shop.restoreHealth = restoreHealth;
    shop.restHealthCost = restHealthCost;
    rig.h.create(item);
    rig.h.frames(1);
    return shop;
}

std::string ShopRig::inHand() const {
    const PlayerMove& move = *rig.move;
    // `currentGun` must be an index into `availableGuns`, so the character has to carry at least
    // one gun.
    return move.availableGuns[static_cast<std::size_t>(move.currentGun)]->getComponent<GunShooting>()->weaponName;
}

}  // namespace dustup::test

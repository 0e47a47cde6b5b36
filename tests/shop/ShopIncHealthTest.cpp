/*
 * Checks the shop items that give back health, through both of their handlers: `IncreaseHealth`,
 * which refuses a purse below its price, and `RestoreHealth`, which goes ahead regardless. Each
 * test sets the character's health and the coins, triggers the item and reads back health, coins,
 * the coin sound or the state of the button. A successful use switches the item's button off, and
 * the last test shows that this blocks further touches.
 */
#include <gtest/gtest.h>

#include "shop/ShopRig.h"

using namespace dustup;
using namespace dustup::test;

namespace {
// The character at `health` of 3.
void hurtTo(ShopRig& shop, float health) { shop.rig.health->currentHealth = health; }
bool pressable(ShopIncHealth& item) { return item.getComponent<Button>()->interactable; }
}  // namespace

TEST(ShopIncHealth, IncreaseHealthHealsChargesAndClosesTheItem) {
    struct Case {
        float health;
        int coins;
        float healthAfter;
        int coinsAfter;
        bool sold;
    } cases[] = {
        {1, 5, 2, 0, true},                          // exactly the price
        {1, 9, 2, 4, true},  {2.5f, 5, 3, 0, true},  // capped at the maximum
        {3, 5, 3, 0, true},                          // at full health it still charges and closes
        {1, 4, 1, 4, false},                         // one coin short: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + ", coins " + std::to_string(c.coins));
        ShopRig shop({"Pistol"}, c.coins);
        // The first pair is the amount and price for `IncreaseHealth`, the second the same for
        // `RestoreHealth`. From 2.5 the gain of 1 would reach 3.5, so health stops at 3, yet the
        // full 5 coins are taken.
        ShopIncHealth& item = shop.healthItem(1, 5, 0, 0);
        hurtTo(shop, c.health);
        item.IncreaseHealth();
        EXPECT_FLOAT_EQ(shop.rig.health->currentHealth, c.healthAfter);
        EXPECT_FLOAT_EQ(shop.rig.health->maxHealth, 3);
        EXPECT_EQ(shop.coins(), c.coinsAfter);
        EXPECT_EQ(pressable(item), !c.sold);
        EXPECT_EQ(shop.coinSounds(), c.sold ? 1 : 0);
    }
}

// With a price of 6, a purse of 10 keeps 4, while one of 2 ends at 0 and not at -4. Health rises
// from 0.5 to 2.5 in each case, even with no coins at all.
TEST(ShopIncHealth, RestoreHealthNeverLooksAtThePurse) {
    struct Case {
        int coins;
        int coinsAfter;
    } cases[] = {{10, 4}, {6, 0}, {2, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        ShopRig shop({"Pistol"}, c.coins);
        ShopIncHealth& item = shop.healthItem(0, 0, 2, 6);
        hurtTo(shop, 0.5f);
        item.RestoreHealth();
        EXPECT_FLOAT_EQ(shop.rig.health->currentHealth, 2.5f);
        EXPECT_EQ(shop.coins(), c.coinsAfter);
        EXPECT_FALSE(pressable(item));
        EXPECT_EQ(shop.coinSounds(), 1);
    }
}

TEST(ShopIncHealth, ButtonBoundByLevelDataIsPressedByATouch) {
    ShopRig shop({"Pistol"}, 5);
    ShopIncHealth& item = shop.healthItem(1, 5, 0, 0);
    Button& button = *item.getComponent<Button>();
    button.transform().setPosition({300, 300, 0});
    // The binding holds the target component and the method's name as text, so the tap has to find
    // `IncreaseHealth` by name.
    button.onClick.push_back({item.self<Component>(), "IncreaseHealth", nullptr, 0});
    hurtTo(shop, 1);

    shop.rig.tap(300, 300, 1);
    EXPECT_FLOAT_EQ(shop.rig.health->currentHealth, 2);
    EXPECT_EQ(shop.coins(), 0);
    // Closed for the rest of the visit: a second tap changes nothing.
    shop.purse->AddCoins(5);
    // The refilled purse covers the price of 5 again, so only the closed button can explain why
    // nothing changes.
    shop.rig.tap(300, 300, 1);
    EXPECT_FLOAT_EQ(shop.rig.health->currentHealth, 2);
    EXPECT_EQ(shop.coins(), 5);
}

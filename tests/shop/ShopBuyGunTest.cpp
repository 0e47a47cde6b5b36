/*
 * Presses shop items that sell guns and checks what each press does to the purse, the list of
 * carried guns, the gun in hand and the "already have" notice. Each test builds its own `ShopRig`
 * with starting guns and coins, adds items to it and calls `BuyGun` directly. A sale takes the
 * price, appends the gun and switches the hand on. Too few coins or a gun already carried leave
 * both the purse and the list as they were, but only the second shows the notice.
 */
#include <gtest/gtest.h>

#include "shop/ShopRig.h"

using namespace dustup;
using namespace dustup::test;

namespace {
// Keeps the order of the list, so comparing the result also checks that a bought gun goes to the
// end.
std::vector<std::string> carriedNames(const PlayerMove& move) {
    std::vector<std::string> names;
    for (const auto& gun : move.availableGuns) names.push_back(gun->getComponent<GunShooting>()->weaponName);
    return names;
}
}  // namespace

TEST(ShopBuyGun, PriceAgainstThePurse) {
    struct Case {
        int coins, cost;
        bool sold;
        int coinsAfter;
    } cases[] = {
        {10, 10, true, 0},                    // exactly the price: sold, purse empty
        {9, 10, false, 9},                    // one coin short: nothing happens
        {25, 10, true, 15}, {0, 0, true, 0},  // a free gun whatever the purse holds
        {7, 0, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", cost " + std::to_string(c.cost));
        ShopRig shop({"Pistol"}, c.coins);
        ShopBuyGun& item = shop.gunItem("Shotgun", c.cost);
        item.BuyGun();
        EXPECT_EQ(shop.coins(), c.coinsAfter);
        EXPECT_EQ(shop.rig.move->availableGuns.size(), c.sold ? 2u : 1u);
        // With one gun carried, moving on by one lands on the new gun, so a sale ends with the
        // Shotgun in hand.
        EXPECT_EQ(shop.inHand(), c.sold ? "Shotgun" : "Pistol");
        EXPECT_FALSE(item.alrdyHavGun->activeSelf());
        EXPECT_EQ(shop.coinSounds(), 0);
    }
}

// A refusal must not use the item up: 4 coins are too few for a price of 5, and after one more
// coin the same item sells and empties the purse.
TEST(ShopBuyGun, RefusedForLackOfCoinsSellsOnceThePurseIsFull) {
    ShopRig shop({"Pistol"}, 4);
    ShopBuyGun& item = shop.gunItem("Shotgun", 5);
    item.BuyGun();
    ASSERT_EQ(shop.rig.move->availableGuns.size(), 1u);
    shop.purse->AddCoins(1);
    item.BuyGun();
    EXPECT_EQ(carriedNames(*shop.rig.move), (std::vector<std::string>{"Pistol", "Shotgun"}));
    EXPECT_EQ(shop.coins(), 0);
}

TEST(ShopBuyGun, NewGunSitsInTheHandPivot) {
    ShopRig shop({"Pistol"}, 10);
    // Away from the origin, a gun that was left at the world's zero point would fail the position
    // checks below.
    shop.rig.player->transform.setPosition({3, -2, 0});
    shop.gunItem("Shotgun", 10).BuyGun();
    const Ref<Object>& gun = shop.rig.move->availableGuns.back();
    EXPECT_EQ(gun->parent(), shop.rig.gunHand);
    Vec3 at = gun->transform.position(), hand = shop.rig.gunHand->transform.position();
    EXPECT_FLOAT_EQ(at.x, hand.x);
    EXPECT_FLOAT_EQ(at.y, hand.y);
    EXPECT_EQ(gun->transform.localRotation(), Quat::identity());
    Vec3 scale = gun->transform.localScale();
    EXPECT_EQ(scale.x, 1);
    EXPECT_EQ(scale.y, 1);
    EXPECT_EQ(scale.z, 1);
    EXPECT_TRUE(gun->activeSelf());
    EXPECT_FALSE(shop.rig.move->availableGuns.front()->activeSelf());
}

// The hand goes from the first gun to the second, the Rifle, while the Shotgun is appended as the
// fourth.
TEST(ShopBuyGun, SwitchMovesTheHandOnByOneNotToTheNewGun) {
    ShopRig shop({"Pistol", "Rifle", "Revolver"}, 10);
    ASSERT_EQ(shop.inHand(), "Pistol");
    shop.gunItem("Shotgun", 10).BuyGun();
    EXPECT_EQ(carriedNames(*shop.rig.move), (std::vector<std::string>{"Pistol", "Rifle", "Revolver", "Shotgun"}));
    EXPECT_EQ(shop.inHand(), "Rifle");
    EXPECT_EQ(shop.coins(), 0);
}

TEST(ShopBuyGun, PressingAgainAfterASaleShowsTheNoticeAndChargesNothing) {
    ShopRig shop({"Pistol"}, 30);
    ShopBuyGun& item = shop.gunItem("Shotgun", 10);
    item.BuyGun();
    // The first sale leaves the notice hidden, so the second press must be what shows it.
    ASSERT_FALSE(item.alrdyHavGun->activeSelf());
    item.BuyGun();
    EXPECT_TRUE(item.alrdyHavGun->activeSelf());
    EXPECT_EQ(shop.coins(), 20);
    EXPECT_EQ(shop.rig.move->availableGuns.size(), 2u);
}

// Ownership goes by the weapon's name and not by the item that sold it. The purse still holds 20
// against a price of 5, so a lack of coins cannot be the reason for the refusal.
TEST(ShopBuyGun, AnotherItemOfTheSameGunIsRefusedAsOwned) {
    ShopRig shop({"Pistol"}, 30);
    ShopBuyGun& first = shop.gunItem("Shotgun", 10);
    ShopBuyGun& second = shop.gunItem("Shotgun", 5);
    first.BuyGun();
    second.BuyGun();
    EXPECT_TRUE(second.alrdyHavGun->activeSelf());
    EXPECT_EQ(shop.coins(), 20);
    EXPECT_EQ(shop.rig.move->availableGuns.size(), 2u);
    // A gun the character started with is refused the same way, even when two are carried.
    ShopBuyGun& pistol = shop.gunItem("Pistol", 0);
    pistol.BuyGun();
    EXPECT_TRUE(pistol.alrdyHavGun->activeSelf());
    EXPECT_EQ(shop.rig.move->availableGuns.size(), 2u);
}

// The names differ only in the case of one letter, which is enough to count as another gun and be
// sold.
TEST(ShopBuyGun, NamesCompareExactly) {
    ShopRig shop({"Shotgun"}, 10);
    ShopBuyGun& item = shop.gunItem("shotgun", 10);
    item.BuyGun();
    EXPECT_FALSE(item.alrdyHavGun->activeSelf());
    EXPECT_EQ(shop.rig.move->availableGuns.size(), 2u);
}

TEST(ShopBuyGun, BoughtGunFires) {
    ShopRig shop({"Pistol"}, 10);
    shop.gunItem("Shotgun", 10).BuyGun();
    ASSERT_EQ(shop.inHand(), "Shotgun");
    shop.rig.h.frames(1);
    shop.rig.tap(900, 512);
    // A bought gun has to work and not just be listed: one tap gives exactly one shot.
    EXPECT_EQ(shop.rig.shots().size(), 1u);
}

/*
 * Drives coins, health, guns, chests, crates and debris by contact: a test puts the character or a
 * shot on an object, runs whole frames and reads back the purse, health, gun list, sound counts
 * and live root objects. Objects from area() get their component's fields set first and are
 * created afterwards. Each frame is 1/64 s, so every wait is a frame count. GunRig and CrateRig
 * extend the shared rig with a set gun in hand and a crate with countable pieces and drops.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player/GunShooting.h"
#include "world/Breakables.h"
#include "world/BrokenPieces.h"
#include "world/ChestCoins.h"
#include "world/ChestGun.h"
#include "world/CoinPickup.h"
#include "world/GunPickUp.h"
#include "world/HealthPickup.h"
#include "world/WorldRig.h"

using namespace dustup;
using namespace dustup::test;

TEST(CoinPickup, AddsItsCoinsToThePurseAndGoes) {
    WorldRig r;
    // Starting from 4 tells adding from overwriting: the coins worth 5 and 6 take the purse to 9
    // and then to 15.
    r.purse->currentCoins = 4;
    for (int i = 0; i < 2; ++i) {
        Object& coin = r.area("Coin", 3 + 2 * static_cast<float>(i), 0, 0.5f, 0.5f);
        coin.addComponent<CoinPickup>().coins = 5 + i;
        r.h.create(coin);
    }

    // The coins are 0.5 wide and centred at x = 3 and x = 5, so standing on the first leaves the
    // second untaken.
    r.place(3, 0);
    r.h.frames(1);
    EXPECT_EQ(r.purse->currentCoins, 9);
    EXPECT_EQ(r.audio->coinCollectedAudio->playCount(), 1);
    EXPECT_EQ(r.count("Coin"), 1);

    r.place(5, 0);
    r.h.frames(1);
    EXPECT_EQ(r.purse->currentCoins, 15);
    EXPECT_EQ(r.count("Coin"), 0);

    // Only the character takes coins.
    Object& coin = r.area("Coin", -3, 0, 0.5f, 0.5f);
    coin.addComponent<CoinPickup>().coins = 1;
    r.h.create(coin);
    // An enemy body on the coin at x = -3 makes a real contact, so an unchanged purse means the
    // coin told the two apart.
    r.mover("Crate", "Enemy", -3, 0);
    r.h.frames(2);
    EXPECT_EQ(r.purse->currentCoins, 15);
    EXPECT_EQ(r.count("Coin"), 1);
}

TEST(HealthPickup, HealsUpToFullHealthAndIsUsedUpEvenAtFullHealth) {
    struct Case {
        float health, amount, expected;
    };
    // Full health is 3.
    for (Case c : {Case{1, 1, 2}, Case{2, 5, 3}, Case{3, 1, 3}, Case{-0.5f, 1, 0.5f}}) {
        WorldRig r;
        r.health->currentHealth = c.health;
        Object& pickup = r.area("Health", 3, 0, 0.5f, 0.5f);
        pickup.addComponent<HealthPickup>().healthAmount = c.amount;
        r.h.create(pickup);

        r.place(3, 0);
        r.h.frames(1);
        EXPECT_FLOAT_EQ(r.health->currentHealth, c.expected) << "from " << c.health << " by " << c.amount;
        EXPECT_EQ(r.audio->pickupHealthAudio->playCount(), 1);
        EXPECT_EQ(r.count("Health"), 0);
    }
}

namespace {

// A gun template like a gun of the character: a GunShooting with a muzzle and a HUD picture.
std::shared_ptr<Template> gunTemplate(WorldRig& r, const std::string& weaponName, int pictureWidth) {
    auto t = r.h.makeTemplate(weaponName);
    Object& muzzle = t->root->newChild("Muzzle");
    muzzle.transform.setLocalPosition({0.5f, 0, 0});
    GunShooting& g = t->root->addComponent<GunShooting>();
    g.isPistol = true;
    g.bullet = r.bullet;
    g.bulletPos = muzzle.ref();
    g.timeBetFire = 0.25f;
    g.weaponName = weaponName;
    auto picture = std::make_shared<Sprite>();
    picture->width = pictureWidth;
    picture->height = 16;
    // The width travels with the sprite, so a test can tell from the HUD image's size which gun's
    // picture is showing.
    g.gunImageSprite = picture;
    return t;
}

// Three guns, Pistol, Rifle and Shotgun (added the way a pickup adds them), with `inHand` in
// hand, and a pickup of `weaponName` at (3, 0).
struct GunRig : WorldRig {
    GunRig(int inHand, const std::string& weaponName) {
        addGun({.name = "Rifle", .spriteWidth = 40});
        move->SwitchGun();  // the pickup's way: append, then switch
        addGun({.name = "Shotgun", .spriteWidth = 48});
        move->SwitchGun();
        // The hand is on the last gun, index 2, after the two appends. One switch wraps to 0, so
        // inHand + 1 switches land on inHand: for 1, the hand goes 2, 0, 1.
        for (int i = 0; i < inHand + 1; ++i) move->SwitchGun();  // from the last gun round to inHand
        h.frames(1);

        Object& pickupObject = area("GunPickup", 3, 0, 0.5f, 0.5f);
        pickup = &pickupObject.addComponent<GunPickUp>();
        // The picture width of 64 differs from the 40 and 48 given to Rifle and Shotgun, so a
        // wrongly replaced HUD image would show.
        pickup->theGun = gunTemplate(*this, weaponName, 64);
        h.create(pickupObject);
    }
    GunPickUp* pickup = nullptr;
};

}  // namespace

TEST(GunPickUp, AKindAlreadyCarriedLeavesTheGunsAsTheyAre) {
    // With the Rifle in hand, these names are the first and last guns of the list, so the match
    // has to cover the whole list and not just the gun in hand.
    for (const char* name : {"Pistol", "Shotgun"}) {
        GunRig r(1, name);
        ASSERT_EQ(r.move->currentGun, 1);
        int imageWidth = static_cast<int>(r.gunImage->size.x);

        r.place(3, 0);
        r.h.frames(1);
        EXPECT_EQ(r.move->availableGuns.size(), 3u) << name;
        EXPECT_EQ(r.move->currentGun, 1);
        EXPECT_TRUE(r.guns[1]->object().activeSelf());
        EXPECT_EQ(static_cast<int>(r.gunImage->size.x), imageWidth);
        EXPECT_EQ(r.count("GunPickup"), 0);
        EXPECT_EQ(r.audio->coinCollectedAudio->playCount(), 1);
    }
}

TEST(GunPickUp, ANewKindJoinsUnderThePivotAndTheHandMovesOneGunOn) {
    struct Case {
        int inHand, expectedInHand;
    };
    // From the first of three guns the hand moves to the second; from the last, to the new gun.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        GunRig r(c.inHand, "Blaster");
        ASSERT_EQ(r.move->currentGun, c.inHand);
        // A mirrored and turned pivot makes the pose checks below count: a gun that kept its world
        // pose on joining would have a local rotation and scale other than the identity.
        r.gunHand->transform.setLocalScale({-1, -1, 1});
        r.gunHand->transform.setLocalRotation(Quat::aboutZ(30));

        r.place(3, 0);
        r.h.frames(1);
        ASSERT_EQ(r.move->availableGuns.size(), 4u);
        // The new gun is appended before the hand moves. From index 2 the next one is therefore 3,
        // the new gun, rather than a wrap to 0.
        EXPECT_EQ(r.move->currentGun, c.expectedInHand) << "from gun " << c.inHand;
        Object& gun = *r.move->availableGuns[3];
        EXPECT_EQ(gun.name, "Blaster");
        EXPECT_EQ(gun.parent(), r.gunHand);
        EXPECT_EQ(gun.transform.localPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(gun.transform.localRotation(), Quat::identity());
        EXPECT_EQ(gun.transform.localScale(), Vec3(1, 1, 1));
        EXPECT_EQ(gun.activeSelf(), c.expectedInHand == 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.move->availableGuns[static_cast<std::size_t>(i)]->activeSelf(), i == c.expectedInHand);
        EXPECT_EQ(r.count("GunPickup"), 0);
        EXPECT_EQ(r.audio->coinCollectedAudio->playCount(), 1);
    }
}

TEST(ChestCoins, PaysOutOnceAndShowsTheEmptyChest) {
    WorldRig r;
    auto emptySprite = std::make_shared<Sprite>();
    Object& emptyLook = r.h.object("EmptyChestLook");
    SpriteRenderer& emptyRenderer = emptyLook.addComponent<SpriteRenderer>();
    emptyRenderer.sprite = emptySprite;
    r.h.create(emptyLook);

    Object& chestObject = r.area("Chest", 3, 0, 1, 1, true);
    auto fullSprite = std::make_shared<Sprite>();
    SpriteRenderer& look = chestObject.addComponent<SpriteRenderer>();
    look.sprite = fullSprite;
    ChestCoins& chest = chestObject.addComponent<ChestCoins>();
    chest.coins = 10;
    // The chest is given another object's renderer, and takes over the sprite that renderer holds
    // when it pays out.
    chest.emptyChest = emptyRenderer.self<SpriteRenderer>();
    r.h.create(chestObject);

    // Bump into it twice.
    for (int bump = 0; bump < 2; ++bump) {
        // The chest is solid and its left face is at x = 2.5. Going back to 0 between bumps ends
        // the contact, so the second bump is a new one and could pay again.
        r.place(2.2f, 0);
        r.h.frames(3);
        r.place(0, 0);
        r.h.frames(3);
    }
    EXPECT_EQ(r.purse->currentCoins, 10);
    EXPECT_EQ(r.audio->coinCollectedAudio->playCount(), 1);
    EXPECT_EQ(look.sprite, emptySprite);
    EXPECT_FALSE(chestObject.isDestroyed());
}

TEST(ChestGun, AShotBreaksItIntoAGunPickup) {
    WorldRig r;
    Object& chestObject = r.area("GunChest", 3, 1, 1, 1);
    ChestGun& chest = chestObject.addComponent<ChestGun>();
    chest.gunPickupInChest = r.marker("GunPickup");
    r.h.create(chestObject);

    // The character walking into it does nothing.
    r.place(3, 1);
    r.h.frames(2);
    EXPECT_EQ(r.count("GunChest"), 1);
    r.place(0, 0);

    Object& shot = r.mover("Shot", "PlayerBullet", 3.2f, 1);
    r.h.frames(1);
    EXPECT_TRUE(shot.isDestroyed());
    EXPECT_EQ(r.count("GunChest"), 0);
    ASSERT_EQ(r.count("GunPickup"), 1);
    // The pickup appears at the chest's own position, x = 3, and not where the shot touched it, x
    // = 3.2.
    EXPECT_EQ(r.first("GunPickup")->transform.position(), Vec3(3, 1, 0));
    EXPECT_EQ(r.audio->playerHurtAudio->playCount(), 1);
}

namespace {

// A crate at (2, 3) whose pieces are drawn from entries 1 and 2 of its list; entry 0 would make
// a "Never" object.
struct CrateRig : WorldRig {
    CrateRig(int dropChance, int caterpillarChance, int pieces = 4) {
        Object& crateObject = area("Crate", 2, 3, 1, 1);
        crate = &crateObject.addComponent<Breakables>();
        crate->maxPieces = pieces;
        crate->dropChance = dropChance;
        crate->caterpillarChance = caterpillarChance;
        // Entry 0 is never drawn, so a list needs at least one more entry for pieces to appear.
        crate->brokenPieces = {marker("Never"), piece("PieceA"), piece("PieceB")};
        crate->caterpillar = marker("Caterpillar");
        crate->healthPickup = marker("HealthPickup");
        h.create(crateObject);
    }
    std::shared_ptr<Template> piece(const std::string& name) {
        auto t = marker(name);
        BrokenPieces& p = t->root->addComponent<BrokenPieces>();
        // Ten seconds outlasts the crate's own 3 s limit on its pieces, so a test that sees them
        // go knows which limit acted.
        p.lifeTime = 10;
        return t;
    }
    int pieces() const { return count("PieceA") + count("PieceB"); }
    int drops() const { return count("Caterpillar") + count("HealthPickup"); }
    Breakables* crate = nullptr;
};

}  // namespace

TEST(Breakables, AShotShattersItIntoPiecesAlongTheDiagonal) {
    CrateRig r(100, 0, 6);
    Object& shot = r.mover("Shot", "PlayerBullet", 2, 3);
    r.h.frames(1);
    EXPECT_EQ(r.count("Crate"), 0);
    EXPECT_FALSE(shot.isDestroyed());  // the shot is left to its own routing
    EXPECT_EQ(r.pieces(), 6);
    EXPECT_EQ(r.count("Never"), 0);
    for (const auto& root : r.h.world().roots()) {
        if (root->name != "PieceA" && root->name != "PieceB") continue;
        // Spread by one draw on both axes, then one frame of flight.
        Vec3 p = root->transform.position();
        // The bound is 1.5 of spread plus one frame at up to 3 units per second, 3 / 64 =
        // 0.046875, with a little room for rounding.
        EXPECT_LE(std::fabs(p.x - 2), 1.5f + 3.0f / 64 + 1e-5f);
        EXPECT_LE(std::fabs(p.y - 3), 1.5f + 3.0f / 64 + 1e-5f);
        // The shared draw cancels in the difference of the two offsets. What remains is the drift,
        // at most 3 / 64 on each axis and so 6 / 64 between them.
        EXPECT_NEAR(p.x - 2, p.y - 3, 2 * 3.0f / 64 + 1e-5f);
    }

    // Pieces go 3 s after the break even with time left of their own.
    r.h.frames(190);
    EXPECT_EQ(r.pieces(), 6);
    // The frame of the break counts towards the wait: 1 + 190 + 1 = 192 frames, which is 3 s at 64
    // frames per second.
    r.h.frames(1);
    EXPECT_EQ(r.pieces(), 0);
}

TEST(Breakables, TheDropFollowsTheCaterpillarChance) {
    struct Case {
        int caterpillarChance;
        const char* drop;
    };
    // A full drop chance always drops; the caterpillar roll is 0 to 100.
    for (Case c : {Case{0, "HealthPickup"}, Case{101, "Caterpillar"}}) {
        for (int seed = 0; seed < 5; ++seed) {
            CrateRig r(100, c.caterpillarChance);
            // Seeding after the rig is built and before the shot fixes the draws of the break
            // itself.
            r.h.world().random().seed(static_cast<std::uint32_t>(seed));
            r.mover("Shot", "PlayerBullet", 2, 3);
            r.h.frames(1);
            EXPECT_EQ(r.count(c.drop), 1) << c.caterpillarChance;
            EXPECT_EQ(r.drops(), 1);
            Object* drop = r.first(c.drop);
            ASSERT_NE(drop, nullptr);
            EXPECT_EQ(drop->transform.position(), Vec3(2, 3, 0));
        }
    }
}

TEST(Breakables, TwoShotsInOneStepMakeTwoSetsOfPiecesButOneDrop) {
    CrateRig r(100, 50, 3);
    // Both shots lie within the crate's span of 1.5 to 2.5, so both contacts arrive in one step.
    // Each makes its 3 pieces, 6 in all, while the drop must come once, whichever kind it is.
    r.mover("Shot", "PlayerBullet", 2.1f, 3);
    r.mover("Shot", "PlayerBullet", 1.9f, 3);
    r.h.frames(1);
    EXPECT_EQ(r.pieces(), 6);
    EXPECT_EQ(r.drops(), 1);
    EXPECT_EQ(r.count("Crate"), 0);
}

TEST(Breakables, OnlyPlayerShotsBreakIt) {
    CrateRig r(100, 0);
    // The tag decides: this body touches the crate just as a player's shot would, and so does the
    // character placed on it.
    r.mover("EnemyShot", "EnemyBullet", 2, 3);
    r.place(2, 3);
    r.h.frames(2);
    EXPECT_EQ(r.count("Crate"), 1);
    EXPECT_EQ(r.pieces(), 0);
}

TEST(BrokenPieces, DriftsSlowsAndGoesAtTheEndOfItsLifetime) {
    struct Case {
        float deceleration;
        bool stopsAfterFirstFrame;
    };
    // In one frame of 1/64 s, a deceleration of 64 comes to 1 and 100 comes to 1.5625. The larger
    // one must halt the piece as well, not send it backwards.
    for (Case c : {Case{0, false}, Case{64, true}, Case{100, true}}) {
        WorldRig r;
        auto t = r.marker("Piece");
        BrokenPieces& proto = t->root->addComponent<BrokenPieces>();
        proto.deceleration = c.deceleration;
        proto.lifeTime = 0.5f;  // 32 frames
        Ref<Object> piece = r.h.world().spawn(*t, {0, 0, 0}, Quat::identity());

        r.h.frames(1);
        Vec3 first = piece->transform.position();
        EXPECT_LE(std::fabs(first.x), 3.0f / 64);
        EXPECT_LE(std::fabs(first.y), 3.0f / 64);
        // Without motion both checks below would hold trivially, since zero equals zero and twice
        // zero.
        ASSERT_GT(first.length(), 0) << "the seed drew no motion";

        r.h.frames(1);
        Vec3 second = piece->transform.position();
        if (c.stopsAfterFirstFrame)
            EXPECT_EQ(second, first);
        else {
            EXPECT_NEAR(second.x, 2 * first.x, 1e-6);
            EXPECT_NEAR(second.y, 2 * first.y, 1e-6);
        }

        // Two frames have run, so this makes 31 and the piece is still there; the next is the
        // 32nd, 0.5 s, and the reference turns false.
        r.h.frames(29);
        EXPECT_TRUE(piece);
        r.h.frames(1);
        EXPECT_FALSE(piece);
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "player/CharacterRig.h"

using namespace dustup;
using dustup::test::CharacterRig;
using dustup::test::GunSpec;
using dustup::test::signedAngleZ;

namespace {

GunSpec machineGun(int shots, float spread) {
    GunSpec g;
    g.name = "MachineGun";
    g.isPistol = false;
    g.isMachineGun = true;
    g.amtBulletsPerSet = shots;
    g.spread = spread;
    g.spriteWidth = 48;
    return g;
}

std::vector<float> shotAngles(const CharacterRig& rig) {
    std::vector<float> angles;
    for (Object* s : rig.shots()) angles.push_back(signedAngleZ(s->transform.rotation()));
    std::sort(angles.begin(), angles.end());
    return angles;
}

// The stick is at world (-6, -6): a lone touch aims and fires only when its world x is beyond
// -1.5 (pixel 416) or its world y beyond -2 (pixel 384).
struct ZoneCase {
    const char* name;
    float x, y;
    bool fires;
};

class FireZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(FireZoneTest, SingleTouchFiresOnlyBeyondTheStickBounds) {
    const ZoneCase& c = GetParam();
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.h.down(0, c.x, c.y);
    rig.h.frames(1);
    EXPECT_EQ(rig.shots().size(), c.fires ? 1u : 0u);
    EXPECT_EQ(rig.audio->playerBulletAudio->playCount(), c.fires ? 1 : 0);
    // A touch that does not fire does not aim either.
    float aim = signedAngleZ(rig.gunHand->transform.rotation());
    if (c.fires)
        EXPECT_NE(aim, 0);
    else
        EXPECT_EQ(aim, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, FireZoneTest,
    ::testing::Values(ZoneCase{"ExactlyRightBound", 416, 100, false}, ZoneCase{"JustBeyondRightBound", 417, 100, true},
                      ZoneCase{"ExactlyUpperBound", 100, 384, false}, ZoneCase{"JustAboveUpperBound", 100, 385, true},
                      ZoneCase{"OnTheStick", 128, 128, false}, ZoneCase{"LeftOfAndBelowTheStick", 10, 10, false},
                      ZoneCase{"FarRightLow", 1000, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Firing, SecondFingerAimsAndFiresAnywhere) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.h.down(0, 20, 20);
    rig.h.frames(1);
    ASSERT_TRUE(rig.shots().empty());
    rig.h.down(1, 250, 100);  // off the stick, but short of the fire zone of a lone finger
    rig.h.frames(1);
    EXPECT_EQ(rig.shots().size(), 1u);
    EXPECT_EQ(rig.player->transform.localScale().x, -1);  // aimed left at it
}

// With two fingers down the aiming finger is the one not on the joystick, whichever came first.
TEST(Firing, TheAimingFingerIsTheOneOffTheJoystickWhicheverCameFirst) {
    for (bool aimFirst : {true, false}) {
        SCOPED_TRACE(aimFirst ? "aiming finger first" : "joystick finger first");
        CharacterRig rig;
        rig.addGun();
        rig.create();
        auto aim = [&] { rig.h.down(aimFirst ? 0 : 1, 900, 512); };  // right of the character
        auto thumb = [&] { rig.h.down(aimFirst ? 1 : 0, CharacterRig::kStickX - 60, CharacterRig::kStickY); };
        if (aimFirst)
            aim();
        else
            thumb();
        rig.h.frames(1);
        if (aimFirst)
            thumb();
        else
            aim();
        for (int i = 0; i < 8; ++i) {
            rig.h.frames(1);
            ASSERT_EQ(rig.player->transform.localScale().x, 1) << "the gun never turns to the thumb, frame " << i;
            EXPECT_NEAR(signedAngleZ(rig.gunHand->transform.rotation()), 0, 1) << i;
        }
        EXPECT_LT(rig.joystick->Horizontal(), 0) << "the thumb drives the joystick";
        EXPECT_FALSE(rig.shots().empty());
    }
}

// A touch that begins on a button is the button's: it neither aims, nor mirrors, nor fires.
TEST(Firing, ATouchThatBeginsOnAButtonIsTheButtons) {
    CharacterRig rig;
    rig.addGun();
    Object& pause = rig.h.object("PauseButton");
    pause.transform.setPosition({100, 900, 0});  // top left: the fire zone, left of the character
    Button& button = pause.addComponent<Button>();
    button.size = {160, 56, 0};
    int presses = 0;
    button.addListener([&] { ++presses; });
    rig.h.create(pause);
    rig.create();

    rig.tap(100, 900);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(rig.shots().empty());
    EXPECT_EQ(rig.player->transform.localScale().x, 1) << "not mirrored toward the button";
    // Held on the button with the thumb on the joystick, it is still not the aiming finger.
    rig.h.down(0, CharacterRig::kStickX, CharacterRig::kStickY);
    rig.h.down(1, 100, 900);
    rig.h.frames(20);
    EXPECT_TRUE(rig.shots().empty());
    EXPECT_EQ(rig.player->transform.localScale().x, 1);
    // A touch off the button fires as ever.
    rig.h.up(1);
    rig.h.frames(1);
    rig.h.down(2, 100, 700);
    rig.h.frames(1);
    EXPECT_EQ(rig.shots().size(), 1u);
}

TEST(Firing, PistolTapFiresOneShotFromTheMuzzle) {
    CharacterRig rig;
    GunShooting& pistol = rig.addGun();
    rig.create();
    rig.h.down(0, 512 + 300, 512 + 300);  // up and right at 45 degrees
    rig.h.frames(1);

    auto shots = rig.shots();
    ASSERT_EQ(shots.size(), 1u);
    Vec3 muzzle = pistol.bulletPos->transform.position();
    Vec3 at = shots[0]->transform.position();
    EXPECT_NEAR(at.x, muzzle.x, 1e-5f);
    EXPECT_NEAR(at.y, muzzle.y, 1e-5f);
    EXPECT_NEAR(signedAngleZ(shots[0]->transform.rotation()), 45, 1e-3f);
    EXPECT_EQ(shots[0]->tag, "PlayerBullet");

    // Sliding fires nothing.
    for (int i = 1; i <= 10; ++i) {
        rig.h.move(0, 812 + i, 812);
        rig.h.frames(1);
    }
    EXPECT_EQ(rig.shots().size(), 1u);
}

TEST(Firing, MachineGunFanIsOffsetHalfAStepNegative) {
    CharacterRig rig;
    GunShooting& gun = rig.addGun(machineGun(5, 6));
    rig.create();
    rig.h.down(0, 900, 512);  // straight right: aim 0
    rig.h.frames(1);

    auto angles = shotAngles(rig);
    std::vector<float> expected{-15, -9, -3, 3, 9};
    ASSERT_EQ(angles.size(), expected.size());
    for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3f) << i;
    EXPECT_EQ(rig.audio->playerBulletAudio->playCount(), 5);
    EXPECT_FALSE(gun.isPistol);
}

TEST(Firing, FanFollowsTheAim) {
    CharacterRig rig;
    rig.addGun(machineGun(3, 10));
    rig.create();
    rig.h.down(0, 512, 900);  // straight up: aim 90
    rig.h.frames(1);
    auto angles = shotAngles(rig);
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], 75, 1e-3f);
    EXPECT_NEAR(angles[1], 85, 1e-3f);
    EXPECT_NEAR(angles[2], 95, 1e-3f);
}

TEST(Firing, GunWithBothFlagsFiresAsAPistol) {
    CharacterRig rig;
    GunSpec setup = machineGun(5, 6);
    setup.isPistol = true;
    GunShooting& gun = rig.addGun(setup);
    rig.create();
    rig.tap(900, 512);
    rig.tap(900, 512);
    EXPECT_EQ(rig.shots().size(), 2u);
    EXPECT_TRUE(gun.isPistol);
    EXPECT_FALSE(gun.isMachineGun);
}

// Taps (one frame down, one up) and then a finger held still for `held` frames.
struct HeldCase {
    const char* name;
    bool isPistol, isMachineGun;
    int amtBulletsPerSet;
    std::size_t tapShots;
};

class HeldFireTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldFireTest, TapVolleyThenHeldFire) {
    const HeldCase& c = GetParam();
    CharacterRig rig;
    GunSpec setup = machineGun(c.amtBulletsPerSet, 6);
    setup.isPistol = c.isPistol;
    setup.isMachineGun = c.isMachineGun;
    rig.addGun(setup);
    rig.create();

    rig.h.down(0, 900, 512);
    rig.h.frames(1);
    EXPECT_EQ(rig.shots().size(), c.tapShots);
    // Held still, one straight shot every timeBetFire (four steps).
    rig.h.frames(12);
    EXPECT_EQ(rig.shots().size(), c.tapShots + 3);
}

INSTANTIATE_TEST_SUITE_P(Guns, HeldFireTest,
                         ::testing::Values(HeldCase{"Pistol", true, false, 1, 1},
                                           HeldCase{"MachineGun", false, true, 3, 3},
                                           HeldCase{"MachineGunOfOne", false, true, 1, 0},
                                           HeldCase{"NeitherFlag", false, false, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Firing, HeldFireCountsOnlyStillSteps) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.h.down(0, 900, 512);
    rig.h.frames(1);  // the tap shot
    rig.h.frames(3);  // three of the four still steps
    ASSERT_EQ(rig.shots().size(), 1u);

    for (int i = 1; i <= 6; ++i) {  // sliding pauses the countdown
        rig.h.move(0, 900, 512 + i);
        rig.h.frames(1);
    }
    EXPECT_EQ(rig.shots().size(), 1u);

    rig.h.frames(1);  // the fourth still step
    EXPECT_EQ(rig.shots().size(), 2u);
    Object* straight = rig.shots().back();
    EXPECT_NEAR(signedAngleZ(straight->transform.rotation()), signedAngleZ(rig.gunHand->transform.rotation()), 1e-4f);
}

// The tap-volley gate with timeBetBullets of eight steps: a tap comes through eight steps after
// the last volley, not sooner.
TEST(Firing, TapsQuickerThanTimeBetBulletsAreRefused) {
    CharacterRig rig;
    GunSpec setup;
    setup.timeBetBullets = 8 * CharacterRig::kStep;
    setup.timeBetFire = 100;  // no held fire here
    rig.addGun(setup);
    rig.create();

    // Each tap is down for one frame; the next finger may come down in the frame the last one
    // lifts, so the fingers take turns.
    int finger = 0;
    auto tapAfter = [&](int stepsSinceLastTap) {
        finger = 1 - finger;
        rig.h.frames(stepsSinceLastTap - 1);
        rig.h.down(finger, 900, 512);
        rig.h.up(1 - finger);
        rig.h.frames(1);
    };
    rig.h.down(1, 900, 512);
    rig.h.frames(1);
    ASSERT_EQ(rig.shots().size(), 1u);
    rig.h.up(1);
    rig.h.frames(1);

    tapAfter(6);  // 7 steps after the volley
    EXPECT_EQ(rig.shots().size(), 1u);
    tapAfter(1);  // 8 steps after it
    EXPECT_EQ(rig.shots().size(), 2u);
    tapAfter(4);
    EXPECT_EQ(rig.shots().size(), 2u);
    tapAfter(12);
    EXPECT_EQ(rig.shots().size(), 3u);
}

TEST(Firing, GateOfOneStepLetsEveryTapThrough) {
    CharacterRig rig;
    rig.addGun();  // timeBetBullets is one step
    rig.create();
    for (int i = 0; i < 5; ++i) rig.tap(900, 512);
    EXPECT_EQ(rig.shots().size(), 5u);
}

TEST(Aiming, LeftMirrorsAndRightRestores) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.h.down(0, 100, 900);
    rig.h.frames(1);
    EXPECT_EQ(rig.player->transform.localScale(), Vec3(-1, 1, 1));
    EXPECT_EQ(rig.gunHand->transform.localScale(), Vec3(-1, -1, 1));
    // The pivot turns toward the touch and the shot heads there.
    float toTouch = std::atan2(900.0f - CharacterRig::kCharY, 100.0f - CharacterRig::kCharX) * kRadToDeg;
    EXPECT_NEAR(signedAngleZ(rig.gunHand->transform.rotation()), toTouch, 1e-3f);
    ASSERT_EQ(rig.shots().size(), 1u);
    EXPECT_NEAR(signedAngleZ(rig.shots()[0]->transform.rotation()), toTouch, 1e-3f);

    rig.h.move(0, 900, 900);
    rig.h.frames(1);
    EXPECT_EQ(rig.player->transform.localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(rig.gunHand->transform.localScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(signedAngleZ(rig.gunHand->transform.rotation()), 45, 1e-3f);

    // Level with the character's screen x does not mirror.
    rig.h.move(0, CharacterRig::kCharX, 900);
    rig.h.frames(1);
    EXPECT_EQ(rig.player->transform.localScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(signedAngleZ(rig.gunHand->transform.rotation()), 90, 1e-3f);
}

TEST(Aiming, MirroredGunStillPointsAtTheTouch) {
    // Up-left of the character: the gun is drawn toward the touch and the shot leaves from a
    // muzzle on that side, not from a muzzle mirrored below the pivot.
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.h.down(0, 100, 900);
    rig.h.frames(1);
    Vec3 pivot = rig.gunHand->transform.position();
    Vec3 toTouch = Vec3(100.0f - CharacterRig::kCharX, 900.0f - CharacterRig::kCharY, 0).normalized();
    ASSERT_EQ(rig.shots().size(), 1u);
    Vec3 muzzleOffset = (rig.shots()[0]->transform.position() - pivot).normalized();
    EXPECT_NEAR(muzzleOffset.x, toTouch.x, 1e-3f);
    EXPECT_NEAR(muzzleOffset.y, toTouch.y, 1e-3f);
    // The gun's drawn x axis points at the touch too.
    Affine2 gun = rig.guns[0]->transform().localToWorld();
    Vec3 drawnAxis = Vec3(gun.ax, gun.ay, 0).normalized();
    EXPECT_NEAR(drawnAxis.x, toTouch.x, 1e-3f);
    EXPECT_NEAR(drawnAxis.y, toTouch.y, 1e-3f);
}

// ---- switching guns ----

struct SwitchTest : ::testing::Test {
    CharacterRig rig;
    void addThree() {
        for (int i = 0; i < 3; ++i) {
            GunSpec g;
            g.name = "Gun" + std::to_string(i);
            g.spriteWidth = 10 + i;
            rig.addGun(g);
        }
    }
    int inHand() const {
        int index = -1, active = 0;
        for (std::size_t i = 0; i < rig.move->availableGuns.size(); ++i)
            if (rig.move->availableGuns[i]->activeSelf()) index = static_cast<int>(i), ++active;
        return active == 1 ? index : -2;
    }
    void expectHud(int gun) const {
        EXPECT_EQ(rig.gunImage->sprite, rig.guns[static_cast<std::size_t>(gun)]->gunImageSprite);
        EXPECT_EQ(rig.gunImage->size, Vec3(static_cast<float>(rig.gunImage->sprite->width), 16, 0));
    }
    void pickUp() {
        GunSpec g;
        g.name = "Picked";
        g.spriteWidth = 99;
        rig.addGun(g);
        rig.move->SwitchGun();
    }
};

TEST_F(SwitchTest, StartShowsTheGunInHand) {
    addThree();
    rig.move->currentGun = 0;
    rig.create();
    rig.h.frames(1);
    expectHud(0);
}

TEST_F(SwitchTest, PickupWithFirstGunInHandBringsTheSecond) {
    addThree();
    rig.create();
    rig.h.frames(1);
    pickUp();
    EXPECT_EQ(rig.move->currentGun, 1);
    EXPECT_EQ(inHand(), 1);
    expectHud(1);
    rig.move->SwitchGun();
    rig.move->SwitchGun();
    EXPECT_EQ(inHand(), 3);
    expectHud(3);
    rig.move->SwitchGun();
    EXPECT_EQ(inHand(), 0);
}

TEST_F(SwitchTest, PickupWithLastGunInHandBringsTheNewOne) {
    addThree();
    rig.create();
    rig.h.frames(1);
    rig.move->SwitchGun();
    rig.move->SwitchGun();
    ASSERT_EQ(inHand(), 2);
    pickUp();
    EXPECT_EQ(inHand(), 3);
    expectHud(3);
}

TEST_F(SwitchTest, OneGunStaysInHandAndRefreshesTheHud) {
    rig.addGun();
    rig.create();
    rig.h.frames(1);
    rig.gunImage->sprite = nullptr;
    rig.gunImage->size = {1, 1, 0};
    rig.move->SwitchGun();
    EXPECT_EQ(rig.move->currentGun, 0);
    EXPECT_EQ(inHand(), 0);
    expectHud(0);
}

TEST_F(SwitchTest, DriverFiresTheGunNowInHand) {
    rig.addGun();
    rig.addGun(machineGun(5, 6));
    rig.create();
    rig.tap(900, 512);
    ASSERT_EQ(rig.shots().size(), 1u);
    rig.move->SwitchGun();
    rig.tap(900, 512);
    EXPECT_EQ(rig.shots().size(), 6u);
}

}  // namespace

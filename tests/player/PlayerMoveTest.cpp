/*
 * Drives one character through simulated touches, stick positions and collisions, and checks how
 * it moves. A fresh CharacterRig supplies the character and the harness; a test sets the stick or
 * plays a touch, runs frames of 1/64 s, then reads position, speed, sound counts and the log.
 * Dashing works through moveSpeed alone: a right swipe raises it to dashSpeed, and the end of
 * dashTime puts the normal value back. The rig needs addGun before create, because a character
 * that runs frames has to have a gun to start with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player/CharacterRig.h"

using namespace dustup;
using dustup::test::CharacterRig;

namespace {

struct MoveTest : ::testing::Test {
    CharacterRig rig;
    void SetUp() override {
        rig.addGun();
        rig.create();
    }
    float x() const { return rig.player->transform.position().x; }
};

TEST_F(MoveTest, StickHeldRightForOneSecondCoversMoveSpeed) {
    rig.joystick->setAxes(1, 0);
    rig.h.seconds(1);
    // At speed 2 the character should end near x = 2. The tolerance is the distance covered in one
    // step, since the stick may take effect a step early or late.
    EXPECT_NEAR(x(), rig.move->moveSpeed, rig.move->moveSpeed * CharacterRig::kStep);
    EXPECT_FLOAT_EQ(rig.player->transform.position().y, 0);
    EXPECT_TRUE(rig.anim->getBool("isWalking"));
    EXPECT_EQ(rig.walking->playCount(), 1);  // a sound without an end: it never starts over
    EXPECT_FLOAT_EQ(rig.dust->startLifetime, 0.25f);

    rig.joystick->setAxes(0, 0);
    rig.h.frames(1);
    EXPECT_FALSE(rig.anim->getBool("isWalking"));
    EXPECT_FALSE(rig.walking->isPlaying());
    EXPECT_FLOAT_EQ(rig.dust->startLifetime, 0);
}

// Footsteps already sounding go on; they start again only once the clip has played out.
TEST_F(MoveTest, FootstepsPlayTheirClipOutBeforeStartingAgain) {
    auto clip = std::make_shared<AudioClip>();
    clip->length = 0.25f;
    rig.walking->clip = clip;
    rig.joystick->setAxes(1, 0);
    rig.h.seconds(1);
    // In one second a 0.25 s clip starts at about 0, 0.25, 0.5 and 0.75 s, which makes four plays.
    EXPECT_EQ(rig.walking->playCount(), 4);
}

TEST_F(MoveTest, MirroringDoesNotReverseTheStick) {
    rig.tap(100, 900);  // top left: in the fire zone, left of the character
    ASSERT_FLOAT_EQ(rig.player->transform.localScale().x, -1);
    float before = x();
    rig.joystick->setAxes(1, 0);
    rig.h.frames(32);
    // 32 frames are half a second, so speed 2 gives 1 unit. It must be positive although the
    // character's x scale is now -1; a move taken along the mirrored axis would give -1.
    EXPECT_NEAR(x() - before, 1.0f, 1e-4f);
}

TEST_F(MoveTest, RightSwipeDashesForDashTimeThenCoolsDown) {
    // The stick stays held through the whole test, because a dash changes the speed and not the
    // position, so distance can be measured only with the stick pushed.
    rig.joystick->setAxes(1, 0);
    rig.swipe(200, 10, 4);
    EXPECT_EQ(rig.h.logCount("RightHorizontalSwipe"), 1);
    EXPECT_EQ(rig.dash->playCount(), 1);
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, rig.move->dashSpeed);

    // Over dashTime the stick carries the character dashSpeed / moveSpeed times as far.
    float start = x();
    rig.h.seconds(rig.move->dashTime);
    // While the dash lasts moveSpeed holds dashSpeed, so the normal speed has to be read from
    // tempMoveSpeed.
    float dashSpeed = rig.move->dashSpeed, normal = rig.move->tempMoveSpeed;
    // The expected distance reduces to dashSpeed * dashTime; the tolerance is one step at dash
    // speed.
    EXPECT_NEAR(x() - start, dashSpeed / normal * (normal * rig.move->dashTime), dashSpeed * CharacterRig::kStep);
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, normal);

    // During the cool-down a right swipe is still logged but does not dash.
    rig.h.seconds(1);
    // One second after the dash has ended the cool-down must still be running, so dashCoolDownTime
    // has to stay above one second for this part to hold.
    rig.swipe(200, 0, 4);
    EXPECT_EQ(rig.h.logCount("RightHorizontalSwipe"), 2);
    EXPECT_EQ(rig.dash->playCount(), 1);
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, normal);

    // Once the cool-down has run out the next one dashes again.
    rig.h.seconds(rig.move->dashCoolDownTime);
    // The full cool-down is waited on top of the second already spent, so the swipe comes well
    // after its end and not on the boundary.
    rig.swipe(200, 0, 4);
    EXPECT_EQ(rig.dash->playCount(), 2);
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, dashSpeed);
}

TEST_F(MoveTest, DashEndRestoresBaseSpeedEvenAfterSomethingStoppedTheCharacter) {
    rig.swipe(200, 0, 4);
    ASSERT_FLOAT_EQ(rig.move->moveSpeed, rig.move->dashSpeed);
    rig.move->moveSpeed = 0;  // mud, the level exit or death
    rig.h.seconds(rig.move->dashTime);
    // The end of the dash writes the base speed without looking at the current one, so the 0 set
    // halfway through is overwritten by 2.
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, 2);
}

TEST_F(MoveTest, DashWithTheStickCentredMovesNothing) {
    // With the stick centred a dash moves nothing.
    rig.swipe(200, 0, 4);
    rig.h.seconds(0.5f);
    // Speed is multiplied by the stick's deflection, and a centred stick gives zero at dash speed
    // too.
    EXPECT_FLOAT_EQ(x(), 0);
}

// One row of the swipe table: the movement of the finger in pixels, how long it takes, and what
// must come of it.
struct SwipeCase {
    const char* name;
    float dx, dy;
    int frames;          // from finger down to finger lifted, 1/64 s each
    const char* logged;  // nullptr: nothing logged
    bool dashes;
};

class SwipeTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTest, ClassifiesTheSecondTouch) {
    const SwipeCase& c = GetParam();
    // Each row gets its own rig, so a dash or cool-down begun by one row cannot hide the result of
    // the next.
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.swipe(c.dx, c.dy, c.frames);

    const auto& log = rig.h.log();
    if (c.logged) {
        // The size is asserted first because log[0] must not be read from an empty log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], c.logged);
    } else {
        EXPECT_TRUE(log.empty());
    }
    // A right swipe is the one direction that dashes; the others are logged but leave the base
    // speed of 2. For the time limit, 15 frames are 0.234 s and count, while 16 are exactly 0.25 s
    // and do not.
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, c.dashes ? rig.move->dashSpeed : 2);
    EXPECT_EQ(rig.dash->playCount(), c.dashes ? 1 : 0);
}

// maxSwipeTime is 0.25 s (16 frames), minSwipeDistance 100 pixels; both bounds are strict.
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTest,
                         ::testing::Values(SwipeCase{"Right", 200, 50, 4, "RightHorizontalSwipe", true},
                                           SwipeCase{"Left", -200, 50, 4, "LeftHorizontalSwipe", false},
                                           SwipeCase{"Up", 30, 200, 4, "upVerticalSwipe", false},
                                           SwipeCase{"Down", 30, -200, 4, "downVerticalSwipe", false},
                                           SwipeCase{"Diagonal", 150, 150, 4, nullptr, false},
                                           SwipeCase{"DiagonalDownLeft", -150, -150, 4, nullptr, false},
                                           SwipeCase{"ExactlyMinDistance", 100, 0, 4, nullptr, false},
                                           SwipeCase{"JustOverMinDistance", 101, 0, 4, "RightHorizontalSwipe", true},
                                           SwipeCase{"ExactlyMaxTime", 200, 0, 16, nullptr, false},
                                           SwipeCase{"JustUnderMaxTime", 200, 0, 15, "RightHorizontalSwipe", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwipeTouch, CancelledSecondTouchEndsNoSwipe) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    rig.h.down(0, 20, 20);
    rig.h.frames(1);
    rig.h.down(1, 600, 600);
    rig.h.frames(1);
    // The second finger travels 200 pixels to the right within a couple of frames, which would be
    // a right swipe if it were lifted instead of cancelled.
    rig.h.move(1, 800, 600);
    rig.h.frames(1);
    rig.h.cancel(1);
    // The extra frames give a swipe reported late the chance to reach the log before it is
    // checked.
    rig.h.frames(2);
    EXPECT_TRUE(rig.h.log().empty());
}

// An enemy-like body pressed against the character by a kinematic push.
struct LeanCase {
    const char* tag;
    bool stopped;
};

class LeanTest : public ::testing::TestWithParam<LeanCase> {};

TEST_P(LeanTest, LeaningBodiesDoNotShoveTheCharacter) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    Object& other = rig.h.object("Pusher", GetParam().tag, nullptr);
    other.transform.setPosition({0.7f, 0, 0});  // already overlapping
    Rigidbody& body = other.addComponent<Rigidbody>();
    // A kinematic body is not slowed by what it hits, so it keeps pressing to the left for the
    // whole test.
    body.bodyType = BodyType::Kinematic;
    other.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0};
    rig.h.create(other);
    body.setVelocity({-1, 0, 0});

    rig.h.frames(2);  // contact begins, then continues
    int stillFrames = 0;
    for (int i = 0; i < 20; ++i) {
        rig.h.frames(1);
        Vec3 v = rig.rb->velocity();
        // The comparison with zero is exact on purpose: the velocity must have been cleared, not
        // merely made small.
        if (v.x == 0 && v.y == 0) ++stillFrames;
    }
    // The count must be all or nothing. A stopped character stands still in all 20 frames, and one
    // that is not stopped is moving in all 20.
    EXPECT_EQ(stillFrames, GetParam().stopped ? 20 : 0);
}

// The lower-case "enemy" row pins down that tags are compared with regard to case: it behaves like
// "Wall" and still shoves the character.
INSTANTIATE_TEST_SUITE_P(Tags, LeanTest,
                         ::testing::Values(LeanCase{"Enemy", true}, LeanCase{"Spider", true},
                                           LeanCase{"BossCrocodile", true}, LeanCase{"Wall", false},
                                           LeanCase{"enemy", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST(PlayerMoveInstance, FirstCharacterCreatedKeepsTheSlot) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    Object& second = rig.h.object("Other");
    // The PlayerMove is added before the Rigidbody, yet it must end up holding the body of its own
    // object. Creating the second character must change neither the shared instance nor the first
    // one's body.
    PlayerMove& other = second.addComponent<PlayerMove>();
    second.addComponent<Rigidbody>();
    rig.h.create(second);  // never framed: it has no gun to start with
    EXPECT_EQ(PlayerMove::instance.get(), rig.move);
    EXPECT_EQ(other.rb.get(), second.getComponent<Rigidbody>().get());
    EXPECT_EQ(rig.move->rb.get(), rig.rb);
}

}  // namespace

// Transforms (world and local placement, mirroring, parenting, own-axis moves) and the vector
// and rotation maths under them.
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

namespace {

// The checks do not stop the test, so one failure reports each axis that is off, labelled by its
// letter.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

}  // namespace

TEST(Transform, ChildPlacementFollowsAMovedAndTurnedParent) {
    Harness h;
    Object& parent = h.object("Parent");
    Object& child = h.object("Child", &parent);
    parent.transform.setPosition({2, 0, 0});
    parent.transform.setRotation(Quat::aboutZ(90));
    child.transform.setLocalPosition({1, 0, 0});
    child.transform.setLocalRotation(Quat::aboutZ(30));
    // The parent's quarter turn takes the local (1, 0) to (0, 1), and its position adds (2, 0).
    expectNear(child.transform.position(), {2, 1, 0});
    EXPECT_NEAR(child.transform.rotation().angleZ(), 120, 1e-3);
    expectNear(child.transform.right(), Quat::aboutZ(120).rotate({1, 0, 0}));

    child.transform.setPosition({0, 0, 0});
    // Setting a world position has to undo the parent: the offset from it is (-2, 0), which turned
    // back by 90 degrees is (0, 2).
    expectNear(child.transform.localPosition(), {0, 2, 0});
    child.transform.setRotation(Quat::aboutZ(0));
    // A world angle of 0 under a parent at 90 needs a local angle of -90, which angleZ reads as
    // 270.
    EXPECT_NEAR(child.transform.localRotation().angleZ(), 270, 1e-3);
    expectNear(parent.transform.inverseTransformPoint({2, 5, 0}), {5, 0, 0});
}

TEST(Transform, AChildOfAMirroredParentSitsMirrored) {
    Harness h;
    Object& parent = h.object("Parent");
    Object& child = h.object("Child", &parent);
    parent.transform.setPosition({3, 1, 0});
    parent.transform.setLocalScale({-1, 1, 1});
    child.transform.setLocalPosition({1, 0.5f, 0});
    child.transform.setLocalScale({2, 1, 1});
    // The mirror flips the local x before the parent's position is added: 3 - 1 = 2, while y is
    // simply 1 + 0.5.
    expectNear(child.transform.position(), {2, 1.5f, 0});
    expectNear(child.transform.lossyScale(), {-2, 1, 1});
    // Placing the child in world terms under the mirror comes back the same.
    child.transform.setPosition({5, 0, 0});
    // The offset (2, -1) from the parent is divided by its scale (-1, 1), giving (-2, -1).
    expectNear(child.transform.localPosition(), {-2, -1, 0});
    expectNear(child.transform.position(), {5, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPlacementOrLocalPlacement) {
    Harness h;
    Object& a = h.object("A");
    Object& b = h.object("B");
    Object& item = h.object("Item");
    a.transform.setPosition({10, 0, 0});
    a.transform.setRotation(Quat::aboutZ(90));
    item.transform.setPosition({1, 2, 0});
    item.transform.setRotation(Quat::aboutZ(45));
    h.create(a);
    h.create(b);
    h.create(item);

    // With true the world placement stays and the local one is worked out anew: A stands at (10,
    // 0) turned by 90, so the item's local position becomes (2, 9).
    item.setParent(&a, true);
    expectNear(item.transform.position(), {1, 2, 0});
    EXPECT_NEAR(item.transform.rotation().angleZ(), 45, 1e-3);
    EXPECT_EQ(item.parent(), &a);
    EXPECT_EQ(a.children().size(), 1u);
    EXPECT_EQ(h.world().roots().size(), 2u);

    Vec3 local = item.transform.localPosition();
    // With false the local numbers stay and the world placement changes with the parent.
    item.setParent(&b, false);
    expectNear(item.transform.localPosition(), local);
    EXPECT_TRUE(a.children().empty());
    EXPECT_EQ(h.world().find("B/Item"), &item);

    // Without a parent the item joins the top-level objects again, beside A and B.
    item.setParent(nullptr, true);
    EXPECT_EQ(h.world().roots().size(), 3u);
}

// World placements are kept between changes; every kind of change above an object must show
// in its placement at once, however deep it sits and whatever was read before.
TEST(Transform, APlacementReadBeforeAChangeAboveItIsNeverServedStale) {
    Harness h;
    Object& top = h.object("Top");
    Object& middle = h.object("Middle", &top);
    Object& leaf = h.object("Leaf", &middle);
    Object& other = h.object("Other");
    auto body = top.addComponent<Rigidbody>().self<Rigidbody>();
    // Without gravity the later steps move the body only by the velocity set below, which keeps y
    // at 5.
    body->gravityScale = 0;
    leaf.transform.setLocalPosition({1, 0, 0});
    h.create(top);
    h.create(other);
    // Every call does two jobs: it checks the last change, and it leaves a freshly read placement
    // that the next change must make invalid.
    auto read = [&] { return leaf.transform.position(); };

    expectNear(read(), {1, 0, 0});
    top.transform.setLocalPosition({0, 5, 0});
    expectNear(read(), {1, 5, 0});
    middle.transform.setLocalScale({-2, 1, 1});  // mirrored and stretched
    // The scale sits on the middle object, so it stretches and flips the leaf's local x of 1 to -2
    // but leaves top's height of 5 alone.
    expectNear(read(), {-2, 5, 0});
    EXPECT_NEAR(leaf.transform.lossyScale().x, -2, 1e-5);
    top.transform.rotateSelf(90);
    // The quarter turn about top takes the offset (-2, 0) to (0, -2), so y becomes 5 - 2 = 3.
    expectNear(read(), {0, 3, 0});
    // The matrix is checked beside the position, as both must follow the change.
    EXPECT_NEAR(leaf.transform.localToWorld().tx, 0, 1e-4);
    EXPECT_NEAR(leaf.transform.localToWorld().ty, 3, 1e-4);

    // The physics step moves the body's object; what hangs below it moves along.
    body->setVelocity({10, 0, 0});
    h.world().runFrames(5);  // five steps of 0.02 s
    // 10 units a second for 0.1 s moves the body by 1.
    expectNear(top.transform.position(), {1, 5, 0});
    expectNear(read(), {1, 3, 0});

    // Re-parenting without keeping the world placement puts it under the other parent.
    other.transform.setPosition({-10, 0, 0});
    middle.setParent(&other, false);
    // Top's turn and position no longer count, but the middle object keeps its own scale: -10 - 2
    // = -12.
    expectNear(read(), {-12, 0, 0});
    other.transform.setRotation(Quat::aboutZ(180));
    // Half a turn swings the offset from -2 to 2, giving -10 + 2 = -8.
    expectNear(read(), {-8, 0, 0});
}

TEST(Transform, OwnAxisMovesAndTurns) {
    Harness h;
    Object& o = h.object("O");
    o.transform.setRotation(Quat::aboutZ(90));
    // The move is along the object's own axes: at 90 degrees its x axis points up the world's y.
    o.transform.translateSelf({2, 0, 0});
    expectNear(o.transform.position(), {0, 2, 0});
    o.transform.rotateSelf(45);
    o.transform.rotateSelf(45);
    EXPECT_NEAR(o.transform.rotation().angleZ(), 180, 1e-3);
    o.transform.translateSelf({1, 1, 0});
    // At 180 degrees the own move (1, 1) is (-1, -1) in the world, taken from (0, 2).
    expectNear(o.transform.position(), {-1, 1, 0});
    expectNear(o.transform.up(), {0, -1, 0});
}

TEST(Maths, NormalisingGivesAUnitVectorAndZeroForZero) {
    expectNear(Vec3(3, 4, 0).normalized(), {0.6f, 0.8f, 0});
    expectNear(Vec3().normalized(), {0, 0, 0});
    // A length this small counts as zero, so the result is the zero vector and not a unit vector
    // blown up from rounding noise.
    expectNear(Vec3(1e-7f, 0, 0).normalized(), {0, 0, 0});
    EXPECT_FLOAT_EQ(distance({1, 1, 0}, {4, 5, 0}), 5);
}

struct TowardsCase {
    Vec3 from, to;
    float step;
    Vec3 expected;
};

class MoveTowards : public testing::TestWithParam<TowardsCase> {};

TEST_P(MoveTowards, StepsTowardTheTargetWithoutOvershooting) {
    expectNear(moveTowards(GetParam().from, GetParam().to, GetParam().step), GetParam().expected);
}

// The target is 5 away in the second and third case: a step of 10 lands on it exactly, and one of
// 2.5 goes half way. When both points are equal there is no direction to divide by, and the point
// must stay put.
INSTANTIATE_TEST_SUITE_P(Steps, MoveTowards,
                         testing::Values(TowardsCase{{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
                                         TowardsCase{{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
                                         TowardsCase{{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
                                         TowardsCase{{1, 1, 0}, {1, 1, 0}, 1, {1, 1, 0}}));

struct AngleCase {
    Vec3 from, to;
    float degrees;
};

class SignedAngle : public testing::TestWithParam<AngleCase> {};

TEST_P(SignedAngle, IsPositiveAnticlockwiseWithinMinus180To180) {
    EXPECT_NEAR(signedAngle(GetParam().from, GetParam().to), GetParam().degrees, 1e-3);
}

// Lengths do not matter, as (2, 2) to (0, 5) shows. Opposite vectors give +180, not -180, and a
// zero vector gives 0.
INSTANTIATE_TEST_SUITE_P(Angles, SignedAngle,
                         testing::Values(AngleCase{{1, 0, 0}, {0, 1, 0}, 90}, AngleCase{{0, 1, 0}, {1, 0, 0}, -90},
                                         AngleCase{{1, 0, 0}, {-1, 0, 0}, 180}, AngleCase{{0, 1, 0}, {0, -1, 0}, 180},
                                         AngleCase{{2, 2, 0}, {0, 5, 0}, 45}, AngleCase{{0, 0, 0}, {1, 0, 0}, 0}));

TEST(Maths, AboutZAndAngleZRoundTripIntoZeroTo360) {
    struct Case {
        float in, out;
    };
    for (Case c : {Case{0, 0}, Case{90, 90}, Case{-90, 270}, Case{370, 10}, Case{180, 180}, Case{-45, 315}}) {
        float a = Quat::aboutZ(c.in).angleZ();
        EXPECT_GE(a, 0) << c.in;
        // The range is half open: a full turn must read as 0, never as 360.
        EXPECT_LT(a, 360) << c.in;
        EXPECT_NEAR(a, c.out, 1e-3) << c.in;
    }
    expectNear(Quat::aboutZ(90).rotate({1, 0, 0}), {0, 1, 0});
    EXPECT_NEAR((Quat::aboutZ(30) * Quat::aboutZ(50)).angleZ(), 80, 1e-3);
    // The inverse of 40 is -40, which reads as 320.
    EXPECT_NEAR(Quat::aboutZ(40).inverse().angleZ(), 320, 1e-3);
}

TEST(Maths, SlerpAndRotateTowardsTurnTheShortWay) {
    EXPECT_NEAR(slerp(Quat::aboutZ(0), Quat::aboutZ(90), 0.5f).angleZ(), 45, 1e-3);
    EXPECT_NEAR(slerp(Quat::aboutZ(0), Quat::aboutZ(90), 2).angleZ(), 90, 1e-3);  // t clamped
    EXPECT_NEAR(slerp(Quat::aboutZ(0), Quat::aboutZ(90), -1).angleZ(), 0, 1e-3);
    // Through 0, not through 180.
    EXPECT_NEAR(angleBetween(slerp(Quat::aboutZ(350), Quat::aboutZ(10), 0.5f), Quat::aboutZ(0)), 0, 1e-2);
    EXPECT_NEAR(rotateTowards(Quat::aboutZ(0), Quat::aboutZ(90), 30).angleZ(), 30, 1e-2);
    // The limit of 30 is more than the 20 left to turn, so the turn stops at the target.
    EXPECT_NEAR(rotateTowards(Quat::aboutZ(0), Quat::aboutZ(20), 30).angleZ(), 20, 1e-3);
    EXPECT_NEAR(angleBetween(Quat::aboutZ(10), Quat::aboutZ(350)), 20, 1e-2);
}

TEST(QuatAboutZ, ATurnReadsTheSameWhateverRangeItsAngleCameIn) {
    // A body hands back -20 degrees as 340; both must give the same quaternion, clockwise z < 0.
    for (float degrees : {-20.0f, 340.0f}) {
        // A quaternion holds half the angle. Half of -20 gives z = sin(-10) and a positive w, but
        // half of 340 is 170, where z is positive and w negative. That is the same turn with both
        // signs flipped, so aboutZ has to settle on the form with w at or above 0.
        Quat q = Quat::aboutZ(degrees);
        EXPECT_LT(q.z, 0) << degrees;
        EXPECT_GE(q.w, 0) << degrees;
        EXPECT_NEAR(q.z, std::sin(-10.0f * kDegToRad), 1e-6f) << degrees;
    }
}

// Physics over Box2D: contact reports and their ends, ignored pairs, body kinds, handlers that
// spawn and destroy, moving bodies by position, turns written back, gravity, velocities and forces.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;
using Trace = std::vector<std::string>;

namespace {

// None leaves the Rigidbody out altogether, so the box is a collider on its own. The BodyKinds
// cases show that two such boxes report no contact with each other, and neither does one beside a
// kinematic body.
enum class Body { None, Dynamic, Kinematic, Static };

// Tests fill this in by position, so the order of the fields matters: {"A", {0, 0, 0},
// Body::Dynamic, true} is a dynamic trigger with the default size and mass. The mass is read only
// when there is a body.
struct BoxSpec {
    std::string name;
    Vec3 at;
    Body body = Body::None;
    bool trigger = false;
    Vec3 size{1, 1, 0};
    float mass = 1;
};

// A created object with a probe, a box collider and, unless None, a rigid body without gravity.
Probe& box(Harness& h, const BoxSpec& s) {
    Probe& p = h.probed(s.name);
    p.transform().setPosition(s.at);
    if (s.body != Body::None) {
        auto& rb = p.object().addComponent<Rigidbody>();
        // Without gravity and angular drag, only the test itself and contacts change how a body
        // moves. Tests that want gravity switch it on afterwards through setGravityScale.
        rb.gravityScale = 0;
        rb.angularDrag = 0;
        rb.mass = s.mass;
        rb.bodyType = s.body == Body::Dynamic     ? BodyType::Dynamic
                      : s.body == Body::Kinematic ? BodyType::Kinematic
                                                  : BodyType::Static;
    }
    auto& c = p.object().addComponent<BoxCollider>();
    c.isTrigger = s.trigger;
    c.size = s.size;
    h.create(p.object());
    return p;
}

// The contact reports written by `label`'s probe.
Trace contacts(const std::string& label) {
    // Keeps the order of the trace but drops the probe's other moments, such as start and step, so
    // that a test can compare the whole list exactly.
    Trace out;
    for (const auto& line : Probe::traceOf(label + "."))
        if (line.find("trigger") != std::string::npos || line.find("collision") != std::string::npos)
            out.push_back(line);
    return out;
}

}  // namespace

TEST(Physics, TriggerContactBeginsStaysAndEndsOnBothSides) {
    Harness h;
    // The boxes are 1 wide with their centres 0.5 apart, so they overlap from the first step. Only
    // A is a trigger, which is enough for both sides to get trigger reports instead of collision
    // reports.
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic, true});
    box(h, {"B", {0.5f, 0, 0}});
    h.frames(2);
    a.transform().setPosition({10, 0, 0});
    // One frame more than the end needs, so that a repeated end or a late stay would show up in
    // the lists below.
    h.frames(2);
    EXPECT_EQ(contacts("A"), (Trace{"A.triggerBegin B", "A.triggerStay B", "A.triggerEnd B"}));
    EXPECT_EQ(contacts("B"), (Trace{"B.triggerBegin A", "B.triggerStay A", "B.triggerEnd A"}));
}

// Contacts pass over an object whose components all leave them out; a component added later
// that takes them must hear the next ones.
TEST(Physics, AComponentAddedToAnObjectThatHeardNoContactsHearsTheNextOnes) {
    Harness h;
    box(h, {"Zone", {0, 0, 0}, Body::None, true});
    Object& quiet = h.object("Quiet");
    // No body type is set here. Zone has no body, so the contact relies on a new Rigidbody being
    // dynamic by default.
    quiet.addComponent<Rigidbody>().gravityScale = 0;
    quiet.addComponent<BoxCollider>();
    h.create(quiet);
    h.frames(3);
    struct Listener : Component {
        int stays = 0, ends = 0;
        void onTriggerStay(Collider&) override { ++stays; }
        void onTriggerEnd(Collider&) override { ++ends; }
    };
    // The contact is already three frames old, so the listener gets no begin, only two stays and
    // then the end. Zone hears all of it: a begin and two stays before this line, two stays after
    // it, and the end once Quiet has moved away.
    auto& listener = quiet.addComponent<Listener>();
    h.frames(2);
    EXPECT_EQ(listener.stays, 2);
    quiet.transform.setPosition({10, 0, 0});
    h.frames(2);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(contacts("Zone"), (Trace{"Zone.triggerBegin Quiet", "Zone.triggerStay Quiet", "Zone.triggerStay Quiet",
                                       "Zone.triggerStay Quiet", "Zone.triggerStay Quiet", "Zone.triggerEnd Quiet"}));
}

TEST(Physics, SolidBodiesCollideStayTouchingAndAreHeldApart) {
    Harness h;
    // The crate's underside is at 0.49 - 0.5 = -0.01 and the ground's top at -0.5 + 0.5 = 0, so
    // they touch from the first step. That makes one begin and 49 stays, the 50 reports expected
    // after 50 frames.
    Probe& crate = box(h, {"Crate", {0, 0.49f, 0}, Body::Dynamic});
    box(h, {"Ground", {0, -0.5f, 0}, Body::None, false, {10, 1, 0}});
    crate.getComponent<Rigidbody>()->setGravityScale(1);
    h.frames(50);
    Trace seen = contacts("Crate");
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_EQ(seen.front(), "Crate.collisionBegin Ground");
    EXPECT_EQ(seen.back(), "Crate.collisionStay Ground");
    // Box2D lets resting shapes sink slightly into each other, hence the tolerance. With nothing
    // to hold it, the crate would have fallen almost 5 units in this second.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST(Physics, CollisionReportTellsTheOtherSideAndTheRelativeVelocity) {
    Harness h;
    Probe& mover = box(h, {"Mover", {0, 0, 0}, Body::Dynamic});
    // The mover's right side is at 0.5 and the wall's left side at 0.55. At 5 units per second the
    // mover covers 0.1 in a step, so the gap of 0.05 closes well within the three frames run
    // below.
    box(h, {"Wall", {1.05f, 0, 0}});
    mover.getComponent<Rigidbody>()->setVelocity({5, 0, 0});
    Vec3 relative{};
    Object* other = nullptr;
    // A local struct cannot use the variables of the function around it, so it carries pointers to
    // them. Both pointers start out unset and must be filled in before the next frame runs.
    struct Catcher : Component {
        Vec3* relative;
        Object** other;
        void onCollisionBegin(const Collision& c) override {
            *relative = c.relativeVelocity;
            *other = &c.object();
        }
    };
    auto& catcher = mover.object().addComponent<Catcher>();
    catcher.relative = &relative;
    catcher.other = &other;
    h.frames(3);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->name, "Wall");
    EXPECT_LT(relative.x, -1.0f);  // the wall comes at the mover
}

enum class Parting { ColliderOff, ObjectOff, Destroyed };

// The result becomes part of a test's name, where GoogleTest takes only letters, digits and
// underscores, and each name must differ from the others in its suite.
std::string partingName(Parting p) {
    switch (p) {
        case Parting::ColliderOff:
            return "ColliderSwitchedOff";
        case Parting::ObjectOff:
            return "ObjectSwitchedOff";
        case Parting::Destroyed:
            return "ObjectDestroyed";
    }
    return "";
}

class ContactEnd : public testing::TestWithParam<Parting> {};

TEST_P(ContactEnd, EndsWhenTheOtherSideGoesAndBeginsAgainWhenItReturns) {
    Harness h;
    box(h, {"A", {0, 0, 0}, Body::Dynamic, true});
    Probe& b = box(h, {"B", {0.5f, 0, 0}});
    h.frames(2);
    switch (GetParam()) {
        case Parting::ColliderOff:
            b.getComponent<BoxCollider>()->setEnabled(false);
            break;
        case Parting::ObjectOff:
            b.object().setActive(false);
            break;
        case Parting::Destroyed:
            h.world().destroy(b.object());
            break;
    }
    // The contact must end exactly once, so the frames after the end must add nothing to A's list.
    h.frames(3);
    // A destroyed object is still reported in the frame it is destroyed in.
    Trace expected = GetParam() == Parting::Destroyed
                         ? Trace{"A.triggerBegin B", "A.triggerStay B", "A.triggerStay B", "A.triggerEnd B"}
                         : Trace{"A.triggerBegin B", "A.triggerStay B", "A.triggerEnd B"};
    EXPECT_EQ(contacts("A"), expected);
    // B no longer exists in this case, so b must not be used below and there is nothing to bring
    // back.
    if (GetParam() == Parting::Destroyed) return;

    // With the trace emptied, the new begin must stand alone. B has not moved, so it overlaps A
    // again as soon as it is switched back on.
    Probe::trace().clear();
    if (GetParam() == Parting::ColliderOff)
        b.getComponent<BoxCollider>()->setEnabled(true);
    else
        b.object().setActive(true);
    h.frames(1);
    EXPECT_EQ(contacts("A"), Trace{"A.triggerBegin B"});
}

INSTANTIATE_TEST_SUITE_P(Ways, ContactEnd,
                         testing::Values(Parting::ColliderOff, Parting::ObjectOff, Parting::Destroyed),
                         [](const auto& info) { return partingName(info.param); });

TEST(Physics, AnIgnoredPairStopsTouchingAndPushesNothing) {
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic, true});
    Probe& b = box(h, {"B", {0.5f, 0, 0}});
    h.frames(2);
    auto& colliderA = *a.getComponent<BoxCollider>();
    auto& colliderB = *b.getComponent<BoxCollider>();
    // The two are already in contact, so ignoring the pair also has to end that contact: one end,
    // then silence, although the boxes still overlap.
    h.world().physics().ignoreCollision(colliderA, colliderB);
    h.frames(3);
    EXPECT_EQ(contacts("A"), (Trace{"A.triggerBegin B", "A.triggerStay B", "A.triggerEnd B"}));

    // Passing false lifts the ban. The trace still holds the earlier reports, so only its last
    // line is checked.
    h.world().physics().ignoreCollision(colliderA, colliderB, false);
    h.frames(1);
    EXPECT_EQ(contacts("A").back(), "A.triggerBegin B");

    // Two solid bodies placed overlapping are not pushed apart while ignored.
    Probe& c = box(h, {"C", {5, 0, 0}, Body::Dynamic});
    // C and D overlap by half, and are ignored before a frame has run with both of them. So C
    // hears not even a begin, and the solver never gets to move either one.
    Probe& d = box(h, {"D", {5.5f, 0, 0}, Body::Dynamic});
    h.world().physics().ignoreCollision(*c.getComponent<BoxCollider>(), *d.getComponent<BoxCollider>());
    h.frames(10);
    EXPECT_FLOAT_EQ(c.transform().position().x, 5);
    EXPECT_FLOAT_EQ(d.transform().position().x, 5.5f);
    EXPECT_TRUE(contacts("C").empty());
}

struct PairCase {
    Body a, b;
    bool reported;
};

class BodyKinds : public testing::TestWithParam<PairCase> {};

// The boxes overlap in each case, so whether a report comes depends on the body types alone. Box2D
// itself makes no contact between two bodies of which neither is dynamic.
TEST_P(BodyKinds, APairNeedsAtLeastOneDynamicBody) {
    Harness h;
    box(h, {"A", {0, 0, 0}, GetParam().a, true});
    box(h, {"B", {0.5f, 0, 0}, GetParam().b});
    h.frames(2);
    EXPECT_EQ(!contacts("A").empty(), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BodyKinds,
    testing::Values(PairCase{Body::Dynamic, Body::None, true}, PairCase{Body::None, Body::Dynamic, true},
                    PairCase{Body::Dynamic, Body::Kinematic, true}, PairCase{Body::Kinematic, Body::None, false},
                    PairCase{Body::Kinematic, Body::Kinematic, false}, PairCase{Body::Static, Body::None, false},
                    PairCase{Body::None, Body::None, false}));

TEST(Physics, HandlersMaySpawnAndDestroyWhileContactsAreReported) {
    WorldSettings s = Harness::defaultSettings();
    s.headlessFrameTime = 0.04f;  // two steps a frame
    Harness h(s);
    auto spark = h.makeTemplate("Spark");
    spark->root->addComponent<Probe>().label = "Spark";
    Probe& shot = box(h, {"Shot", {0, 0, 0}, Body::Dynamic, true});
    Probe& target = box(h, {"Target", {0.5f, 0, 0}});
    Ref<Object> targetRef = target.object().ref();
    // The hook is called for the probe's other moments too, hence the test on the text. It runs
    // while the first step's contacts are being reported, so both the spawn and the destruction
    // happen in the middle of that reporting.
    shot.hook = [&](Probe& self, std::string_view moment) {
        if (moment != "triggerBegin Target") return;
        self.world().spawn(*spark, self.transform().position(), {});
        self.world().destroy(target.object());
    };
    h.frames(2);
    Trace seen = Probe::trace();
    // Gives the place of the first matching line in the trace, so comparing two results tells
    // which moment came first.
    auto at = [&](const std::string& line) { return std::find(seen.begin(), seen.end(), line) - seen.begin(); };
    // The spark starts before the second step of the frame.
    EXPECT_LT(at("Spark.start"), at("Spark.step"));
    EXPECT_LT(at("Shot.triggerBegin Target"), at("Spark.start"));
    // The target is reported in the frame's second step, then gone.
    EXPECT_EQ(contacts("Shot"),
              (Trace{"Shot.triggerBegin Target", "Shot.triggerStay Target", "Shot.triggerEnd Target"}));
    EXPECT_FALSE(targetRef);
}

TEST(Physics, SettingThePositionMovesTheBodyAtOnce) {
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic});
    Object& holder = h.object("Holder");
    Object& post = h.object("Post", &holder);
    post.addComponent<BoxCollider>();
    h.create(holder);

    // No frame runs in this test, so what the bodies show below comes from the setters alone and
    // not from a step.
    a.transform().setPosition({5, 3, 0});
    a.transform().setRotation(Quat::aboutZ(90));
    b2Body* body = a.getComponent<Rigidbody>()->body();
    EXPECT_FLOAT_EQ(body->GetPosition().x, 5);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3);
    EXPECT_NEAR(body->GetAngle(), b2_pi / 2, 1e-5);

    // A static collider on a child follows its parent.
    holder.transform.setPosition({-4, 2, 0});
    // Post has no Rigidbody, yet its fixture still sits on a Box2D body. Its own offset from the
    // holder is zero, so the body must land exactly where the holder was put.
    b2Body* postBody = post.getComponent<BoxCollider>()->fixture()->GetBody();
    EXPECT_FLOAT_EQ(postBody->GetPosition().x, -4);
    EXPECT_FLOAT_EQ(postBody->GetPosition().y, 2);
}

TEST(Physics, EachStepWritesATurningBodysAngleOverWhatTheGameSet) {
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic});
    auto& rb = *a.getComponent<Rigidbody>();
    rb.setAngularVelocity(90);
    h.frames(10);
    const float turned = a.transform().rotation().angleZ();
    // 90 degrees per second over 10 frames of 0.02 s is 18 degrees.
    EXPECT_NEAR(turned, 18, 0.01);

    // The game tilts the object out of the plane, keeping its angle about Z: the next step
    // writes the body's turn back as a turn about Z alone, as every step does.
    rb.setAngularVelocity(0);
    const Quat about = Quat::aboutZ(turned);
    // A quaternion holds the sine and cosine of half the angle: sin 15° = 0.2588190 and cos 15° =
    // 0.9659258. The spin was stopped above, so the body's angle is still `turned` after the step
    // and the tilt is all that can disappear.
    const float half = 0.2588190f, whole = 0.9659258f;  // 30 degrees about X
    a.transform().setRotation(about * Quat{half, 0, 0, whole});
    h.frames(1);
    const Quat now = a.transform().rotation();
    EXPECT_NEAR(now.x, about.x, 1e-4);
    EXPECT_NEAR(now.y, about.y, 1e-4);
    EXPECT_NEAR(now.z, about.z, 1e-4);
    EXPECT_NEAR(now.w, about.w, 1e-4);
}

TEST(Physics, BoxTwoDsStepTimerReadsNoClock) {
    // The program's timer takes the place of the library's: the step's profile costs nothing.
    b2Timer timer;
    // Waits 3 ms of real time, which a timer that reads a clock would show. The standard clock
    // does the measuring, since b2Timer cannot.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3)) {
    }
    EXPECT_EQ(timer.GetMilliseconds(), 0);
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic});
    h.frames(2);
    // Box2D fills in this figure from a b2Timer inside its own step, so zero here shows that the
    // replacement is in force there too, and not just in this test.
    EXPECT_EQ(a.getComponent<Rigidbody>()->body()->GetWorld()->GetProfile().step, 0);
}

struct GravityCase {
    float scale;
    float velocityAfterOneSecond;
};

class Gravity : public testing::TestWithParam<GravityCase> {};

// 50 frames of 0.02 s make one second, so the speed reached is -9.81 times the scale: 2 gives
// -19.62, and -0.5 gives 4.905, upwards.
TEST_P(Gravity, PullsEachBodyByItsScale) {
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic});
    a.getComponent<Rigidbody>()->setGravityScale(GetParam().scale);
    h.frames(50);
    EXPECT_NEAR(a.getComponent<Rigidbody>()->velocity().y, GetParam().velocityAfterOneSecond, 1e-3);
    EXPECT_FLOAT_EQ(a.getComponent<Rigidbody>()->velocity().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, Gravity,
                         testing::Values(GravityCase{0, 0}, GravityCase{1, -9.81f}, GravityCase{2, -19.62f},
                                         GravityCase{-0.5f, 4.905f}));

// Box2D itself works in radians, so the setter and the getter both convert. After one second the
// distances and the turn equal the speeds that were set.
TEST(Physics, VelocityIsInUnitsAndAngularVelocityInDegreesPerSecond) {
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic});
    auto& rb = *a.getComponent<Rigidbody>();
    rb.setVelocity({3, -1, 0});
    rb.setAngularVelocity(90);
    EXPECT_FLOAT_EQ(rb.angularVelocity(), 90);
    h.frames(50);
    EXPECT_NEAR(a.transform().position().x, 3, 1e-3);
    EXPECT_NEAR(a.transform().position().y, -1, 1e-3);
    EXPECT_NEAR(a.transform().rotation().angleZ(), 90, 0.01);
}

// Built by hand, because box() would have created the object before a velocity could be set. The
// velocity has to wait in the component until h.create makes the body.
TEST(Physics, VelocitySetBeforeTheBodyExistsIsKept) {
    Harness h;
    Probe& p = h.probed("Late");
    auto& rb = p.object().addComponent<Rigidbody>();
    rb.gravityScale = 0;
    rb.setVelocity({2, 0, 0});
    h.create(p.object());
    h.frames(50);
    EXPECT_NEAR(p.transform().position().x, 2, 1e-3);
}

TEST(Physics, AForceActsDuringTheNextStepOnly) {
    Harness h;
    Probe& a = box(h, {"A", {0, 0, 0}, Body::Dynamic, false, {1, 1, 0}, 2});
    auto& rb = *a.getComponent<Rigidbody>();
    rb.addForce({10, 0, 0});
    h.frames(1);
    // Force over mass times the step: 10 / 2 * 0.02 = 0.1. If the force went on acting, the five
    // frames that follow would bring the speed to 0.6.
    EXPECT_NEAR(rb.velocity().x, 10.0f / 2 * 0.02f, 1e-5);
    h.frames(5);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-5);
}

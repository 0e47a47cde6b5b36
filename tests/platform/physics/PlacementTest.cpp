// Moving an object moves the bodies of its tree at once. Between two steps, setting a body again
// where it was last set leaves Box2D alone, yet the body is still woken; any other place moves it.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A created object with a box collider and a body without gravity.
Rigidbody& body(Harness& h, const std::string& name, Vec3 at, BodyType type = BodyType::Dynamic) {
    Probe& p = h.probed(name);
    p.transform().setPosition(at);
    auto& rb = p.object().addComponent<Rigidbody>();
    rb.bodyType = type;
    rb.gravityScale = 0;
    p.object().addComponent<BoxCollider>();
    h.create(p.object());
    return rb;
}

}  // namespace

TEST(Placement, SetAgainInTheSamePlaceTheBodyIsStillWoken) {
    Harness h;
    Rigidbody& rb = body(h, "Crate", {1, 2, 0});
    h.frames(1);
    rb.transform().setPosition({3, 4, 0});
    rb.body()->SetAwake(false);
    rb.transform().setPosition({3, 4, 0});
    EXPECT_TRUE(rb.body()->IsAwake());
    EXPECT_EQ(rb.body()->GetPosition(), b2Vec2(3, 4));
}

TEST(Placement, APlaceThatDiffersByOneBitOrATurnMovesTheBody) {
    struct Case {
        const char* what;
        Vec3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {"x one step up", {3, 4, 0}, {std::nextafter(3.0f, 4.0f), 4, 0}, 0},
        {"y one step down", {3, 4, 0}, {3, std::nextafter(4.0f, 0.0f), 0}, 0},
        {"x from zero to minus zero", {0, 4, 0}, {-0.0f, 4, 0}, 0},
        {"turned", {3, 4, 0}, {3, 4, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        Rigidbody& rb = body(h, "Crate", {0, 0, 0});
        h.frames(1);
        rb.transform().setPosition(c.from);
        rb.transform().setRotation(Quat::aboutZ(c.degrees));
        rb.transform().setPosition(c.to);
        const b2Body& b = *rb.body();
        EXPECT_EQ(bits(b.GetPosition().x), bits(c.to.x));
        EXPECT_EQ(bits(b.GetPosition().y), bits(c.to.y));
        EXPECT_EQ(bits(b.GetAngle()), bits(rb.transform().rotation().angleZ() * kDegToRad));
    }
}

// A body that becomes dynamic while it overlaps a static collider is only paired with it when
// Box2D looks for new pairs. Set in place after a step, it is looked at as the next step starts,
// so the collision begins in that step, as for any body set in place.
TEST(Placement, SetWhereItStoodBeforeAStepTheBodyIsPairedAsTheNextStepStarts) {
    Harness h;
    Probe& wall = h.probed("Wall");
    wall.transform().setPosition({0.5f, 0, 0});
    wall.object().addComponent<BoxCollider>();
    h.create(wall.object());
    Rigidbody& rb = body(h, "Crate", {0, 0, 0}, BodyType::Static);
    rb.transform().setPosition({0, 0, 0});
    h.frames(1);
    ASSERT_TRUE(Probe::traceOf("Crate.collision").empty());

    rb.setBodyType(BodyType::Dynamic);
    rb.transform().setPosition({0, 0, 0});
    h.frames(1);
    EXPECT_EQ(Probe::traceOf("Crate.collision"), (std::vector<std::string>{"Crate.collisionBegin Wall"}));
}

// Moving an object sets every body below it, however deep, past objects without bodies and
// beside children that have none.
TEST(Placement, MovingAnObjectSetsTheBodiesOfItsWholeTree) {
    Harness h;
    Object& root = h.object("Root");
    Object& bare = h.object("Bare", &root);
    h.object("Leaf", &bare);
    Object& middle = h.object("Middle", &bare);
    Object& deep = h.object("Deep", &middle);
    deep.addComponent<BoxCollider>();
    Object& side = h.object("Side", &root);
    side.addComponent<BoxCollider>();
    h.create(root);

    root.transform.setPosition({-4, 2, 0});
    for (Object* o : {&deep, &side}) {
        SCOPED_TRACE(o->name);
        const b2Vec2 at = o->getComponent<BoxCollider>()->fixture()->GetBody()->GetPosition();
        EXPECT_EQ(at, b2Vec2(-4, 2));
    }
}

// A machine gun's fan leaves the muzzle as a stream: only the shots' pictures wait and catch up;
// their bodies fly exactly as without the stagger.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/VolleyStagger.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

struct Shot {
    Object* object;
    SpriteRenderer* look;
};

Shot makeShot(test::Harness& h, const char* name, bool staggered) {
    Object& o = h.object(name);
    auto& body = o.addComponent<Rigidbody>();
    body.gravityScale = 0;
    auto look = std::make_shared<Sprite>();
    look->width = look->height = 4;
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = look;
    if (staggered) o.addComponent<VolleyStagger>().spacingSeconds = 0.04f;
    h.create(o);
    body.setVelocity({10, 0, 0});
    return {&o, &r};
}

TEST(VolleyStagger, TheShotsOfOneVolleyShowOneAfterAnotherAndCatchUpWhileTheirBodiesFlyAlike) {
    test::Harness h;
    h.camera();
    // Three shots of one volley, made in one frame, and a plain shot beside them.
    Shot plain = makeShot(h, "Plain", false);
    std::vector<Shot> volley{makeShot(h, "First", true), makeShot(h, "Second", true), makeShot(h, "Third", true)};
    h.frames(1);
    EXPECT_EQ(volley[0].look->color.a, 1);
    EXPECT_EQ(volley[0].look->drawOffset.x, 0);
    EXPECT_EQ(volley[2].look->color.a, 0) << "the third shot is still in the muzzle";

    h.seconds(0.1f);  // past the third shot's 0.08 s: out, and behind its body
    for (const Shot& s : volley) {
        EXPECT_FLOAT_EQ(s.object->transform.position().x, plain.object->transform.position().x);
        EXPECT_EQ(s.look->color.a, 1);
    }
    EXPECT_LT(volley[2].look->drawOffset.x, volley[1].look->drawOffset.x);
    EXPECT_LE(volley[1].look->drawOffset.x, 0);

    h.seconds(0.4f);  // at one and a half times their speed every picture has caught up
    for (const Shot& s : volley) {
        EXPECT_EQ(s.look->drawOffset.x, 0);
        EXPECT_FLOAT_EQ(s.object->transform.position().x, plain.object->transform.position().x);
    }

    // A shot made alone in a later frame is not held back.
    Shot lone = makeShot(h, "Lone", true);
    h.frames(1);
    EXPECT_EQ(lone.look->color.a, 1);
    EXPECT_EQ(lone.look->drawOffset.x, 0);
}

}  // namespace

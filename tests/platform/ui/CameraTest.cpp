// The camera's screen/world conversions and the visibility of sprite renderers.
#include <gtest/gtest.h>

#include <functional>

#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;

TEST(Camera, ScreenPixelsStartAtTheBottomLeft) {
    Harness h;  // 1280 x 720
    // Centred on (3, 2) with a half height of 5, so the view reaches from y = -3 to y = 7 and, at
    // 16:9, about 8.89 units to each side of x = 3.
    Camera& cam = h.camera(3, 2, 5);
    float halfW = 5.0f * 1280 / 720;
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720);
    struct Case {
        Vec3 screen, world;
    };
    for (Case c : {Case{{0, 0, 0}, {3 - halfW, -3, 0}}, Case{{640, 360, 0}, {3, 2, 0}},
                   Case{{1280, 720, 0}, {3 + halfW, 7, 0}}, Case{{1280, 0, 0}, {3 + halfW, -3, 0}}}) {
        Vec3 w = cam.screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        // Converts the expected world point rather than w, so an error in one direction cannot
        // cancel out in the other.
        Vec3 back = cam.worldToScreen({c.world.x, c.world.y, 0});
        // 720 pixels cover 10 units, so a world error of 1e-4 is 0.0072 pixels, within this looser
        // tolerance.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
    }
    EXPECT_EQ(h.world().mainCamera(), &cam);
}

TEST(Visibility, ARendererIsSeenAfterTheVisibilityPassAndReportsLeavingTheView) {
    Harness h;
    h.camera();
    Probe& p = h.probed("Thing");
    auto& r = p.object().addComponent<SpriteRenderer>();
    r.sprite = test::blankSprite(32, 32);  // 2 x 2 units
    h.create(p.object());
    // No visibility pass has run yet, so the answer starts as not visible, whatever the position.
    EXPECT_FALSE(r.isVisible());
    h.frames(1);
    EXPECT_TRUE(r.isVisible());

    // Half a unit inside the right edge still counts; fully beyond it does not.
    float edge = 5.0f * 1280 / 720;
    p.transform().setPosition({edge + 0.5f, 0, 0});
    h.frames(1);
    EXPECT_TRUE(r.isVisible());
    p.transform().setPosition({edge + 1.5f, 0, 0});
    h.frames(3);
    EXPECT_FALSE(r.isVisible());
    // Three frames went by out of view but the call came once: it marks the change, not the state.
    EXPECT_EQ(Probe::traceOf("Thing.invisible").size(), 1u);
}

TEST(Visibility, AnyEnabledCameraCountsAndASwitchedOffCameraDoesNot) {
    Harness h;
    h.camera(0, 0);
    // The thing is placed at x = 100, far outside the first camera's view, so its being seen
    // depends on this camera alone.
    Camera& far = h.camera(100, 0);
    Probe& p = h.probed("Thing");
    auto& r = p.object().addComponent<SpriteRenderer>();
    r.sprite = test::blankSprite(16, 16);
    p.transform().setPosition({100, 0, 0});
    h.create(p.object());
    h.frames(1);
    EXPECT_TRUE(r.isVisible());
    far.setEnabled(false);
    h.frames(1);
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(Probe::traceOf("Thing.invisible").size(), 1u);
}

TEST(Visibility, ThousandsOfRenderersDestroyedInOneFrameLeaveTheList) {
    Harness h;
    h.camera();
    std::vector<Ref<Object>> shots;
    for (int i = 0; i < 3000; ++i) {
        Object& o = h.object("Shot");
        o.addComponent<SpriteRenderer>().sprite = test::blankSprite(4, 4);
        h.create(o);
        shots.push_back(o.ref());
    }
    h.frames(1);
    EXPECT_EQ(h.world().spriteRenderers().size(), 3000u);
    // Every second one goes, scattered over the list: 3000 / 2 = 1500 must remain after the next
    // frame.
    for (int i = 0; i < 3000; i += 2) h.world().destroy(*shots[i]);
    h.frames(1);
    EXPECT_EQ(h.world().spriteRenderers().size(), 1500u);
    // The count alone would also fit if the wrong half had left, so the survivors are checked one
    // by one.
    for (auto* r : h.world().spriteRenderers()) EXPECT_FALSE(r->isDestroyed());
}

// A renderer that stayed as it was keeps its answer between passes; each change that can move it
// out of the view (or into it) is seen in the next pass, however long it stood still before.
TEST(Visibility, AStillRendererIsTestedAgainWhenItOrTheViewChanges) {
    struct Case {
        const char* what;
        std::function<void(Harness&, Object& holder, SpriteRenderer&, Camera&)> change;
        bool seen;
        std::size_t leftCalls;  // onInvisible on the renderer's object
        bool body = false;      // the renderer's object has a dynamic body
    };
    // About 11.89. The sprite is 1 unit wide, so at this x its left edge is at 11.39, past the
    // view's edge at 8.89.
    const float outside = 5.0f * 1280 / 720 + 3;
    // Switching off the renderer or the camera counts as leaving and gives a call; switching off
    // the whole object gives none. In the last row the old camera goes and a new one takes its
    // place between two passes, so the renderer is never found unseen. At 600 units a second the
    // body needs about 0.016 seconds to carry the sprite out.
    const Case cases[] = {
        {"nothing", [](Harness&, Object&, SpriteRenderer&, Camera&) {}, true, 0},
        {"moved by code",
         [&](Harness&, Object&, SpriteRenderer& r, Camera&) {
             r.transform().setPosition({outside, 0, 0});
         },
         false, 1},
        {"its holder moved",
         [&](Harness&, Object& holder, SpriteRenderer&, Camera&) {
             holder.transform.setPosition({outside, 0, 0});
         },
         false, 1},
        {"moved by its body",
         [](Harness&, Object&, SpriteRenderer& r, Camera&) {
             r.getComponent<Rigidbody>()->setVelocity({600, 0, 0});
         },
         false, 1, true},
        {"a sprite without a size",
         [](Harness&, Object&, SpriteRenderer& r, Camera&) { r.sprite = test::blankSprite(0, 16); }, false, 1},
        {"switched off", [](Harness&, Object&, SpriteRenderer& r, Camera&) { r.setEnabled(false); }, false, 1},
        {"its object switched off", [](Harness&, Object&, SpriteRenderer& r, Camera&) { r.object().setActive(false); },
         false, 0},
        {"the camera moved",
         [&](Harness&, Object&, SpriteRenderer&, Camera& cam) {
             cam.transform().setPosition({-outside, 0, -10});
         },
         false, 1},
        {"the camera switched off", [](Harness&, Object&, SpriteRenderer&, Camera& cam) { cam.setEnabled(false); },
         false, 1},
        {"another camera switched on where it is",
         [](Harness& h, Object&, SpriteRenderer&, Camera& cam) {
             cam.transform().setPosition({-100, 0, -10});
             h.camera(0, 0);
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        Camera& cam = h.camera();
        Object& holder = h.object("Holder");
        Probe& p = h.probed("Thing", &holder);
        auto& r = p.object().addComponent<SpriteRenderer>();
        r.sprite = test::blankSprite(16, 16);
        // Without gravity the body rests until the change, so the frames before it are a true
        // standstill.
        if (c.body) p.object().addComponent<Rigidbody>().gravityScale = 0;
        h.create(holder);
        // Standing still for several passes lets the kept answer come into use before the change.
        h.frames(5);
        ASSERT_TRUE(r.isVisible());
        c.change(h, holder, r, cam);
        // Ten frames give the body time to move, and would also show a call that is wrongly
        // repeated in later passes.
        h.frames(10);
        EXPECT_EQ(r.isVisible(), c.seen);
        EXPECT_EQ(Probe::traceOf("Thing.invisible").size(), c.leftCalls);
    }
}

// The world-space bounds a sprite renderer keeps between visibility passes: they must follow a
// change of sprite or tile size even when the object stays where it is.
#include <gtest/gtest.h>

#include "platform/media/SpriteRenderer.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;

TEST(SpriteBounds, FollowTheSpriteAndTheTileSizeWithoutAMove) {
    Harness h;
    Object& o = h.object("Thing");
    o.transform.setPosition({10, 20, 0});
    auto& r = o.addComponent<SpriteRenderer>();
    h.create(o);

    struct Step {
        const char* what;
        SpriteRef sprite;
        Vec3 tileSize;
        bool drawn;
        float halfWidth, halfHeight;
    };
    // 16 pixels make a unit: small is 2 x 1 units and large is 4 x 3, which gives the half sizes
    // in the table.
    const SpriteRef small = test::blankSprite(32, 16), large = test::blankSprite(64, 48);
    // The steps run in order on one renderer, so each tests the change from the step before.
    // Tiling takes hold when both width and height are above zero, however little: with the
    // smallest positive float as height, the half width already goes from the sprite's 2 to the
    // tile's 1.
    const Step steps[] = {
        {"no sprite", nullptr, {}, false, 0, 0},
        {"a sprite", small, {}, true, 1, 0.5f},
        {"a larger sprite", large, {}, true, 2, 1.5f},
        {"tiled", large, {6, 4, 0}, true, 3, 2},
        {"another tile size", large, {2, 8, 0}, true, 1, 4},
        {"a tile width alone does not tile", large, {2, 0, 0}, true, 2, 1.5f},
        {"tiled again, by the least amount",
         large,
         {2, std::nextafter(0.0f, 1.0f), 0},
         true,
         1,
         0.5f * std::nextafter(0.0f, 1.0f)},
        {"a sprite without a size", test::blankSprite(0, 16), {}, false, 0, 0},
        {"the first sprite again", small, {}, true, 1, 0.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        r.sprite = s.sprite;
        r.tileSize = s.tileSize;
        // Asked for with no frame in between, so bounds() itself has to notice the change.
        const SpriteRenderer::Box* box = r.bounds();
        ASSERT_EQ(box != nullptr, s.drawn);
        if (!box) continue;
        EXPECT_FLOAT_EQ(box->min.x, 10 - s.halfWidth);
        EXPECT_FLOAT_EQ(box->max.x, 10 + s.halfWidth);
        EXPECT_FLOAT_EQ(box->min.y, 20 - s.halfHeight);
        EXPECT_FLOAT_EQ(box->max.y, 20 + s.halfHeight);
    }
}

TEST(SpriteBounds, KeptHalfSizeFollowsAMoveTurnAndScale) {
    Harness h;
    Object& o = h.object("Thing");
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = test::blankSprite(32, 16);  // 2 x 1 units
    h.create(o);
    // This first call has the size worked out before the move, so the checks below would catch a
    // half size that was kept too long.
    ASSERT_NE(r.bounds(), nullptr);

    o.transform.setPosition({-3, 4, 0});
    o.transform.setRotation(Quat::aboutZ(90));
    o.transform.setLocalScale({3, 1, 1});
    // The scale works along the object's own axes, before the turn; the other way round the box
    // would be 3 wide and 2 high.
    const SpriteRenderer::Box* box = r.bounds();
    ASSERT_NE(box, nullptr);
    // Scaled to 6 x 1, then turned upright: 1 wide, 6 high.
    EXPECT_NEAR(box->min.x, -3.5f, 1e-5);
    EXPECT_NEAR(box->max.x, -2.5f, 1e-5);
    EXPECT_NEAR(box->min.y, 1.0f, 1e-5);
    EXPECT_NEAR(box->max.y, 7.0f, 1e-5);
}

TEST(SpriteBounds, AStillRendererGrownIntoTheViewIsSeenInTheNextPass) {
    Harness h;
    h.camera();
    Object& o = h.object("Thing");
    float edge = 5.0f * 1280 / 720;
    o.transform.setPosition({edge + 1.5f, 0, 0});
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = test::blankSprite(32, 32);  // 2 x 2 units: its left edge half a unit beyond the view
    h.create(o);
    h.frames(1);
    EXPECT_FALSE(r.isVisible());

    // Half of 4 is 2, so the left edge comes to half a unit inside the view while the transform
    // stays as it was.
    r.tileSize = {4, 4, 0};
    h.frames(1);
    EXPECT_TRUE(r.isVisible());
    r.tileSize = {};
    h.frames(1);
    EXPECT_FALSE(r.isVisible());
    // 64 pixels are 4 units, so the sprite alone now reaches as far as the tile size did.
    r.sprite = test::blankSprite(64, 64);
    h.frames(1);
    EXPECT_TRUE(r.isVisible());
}

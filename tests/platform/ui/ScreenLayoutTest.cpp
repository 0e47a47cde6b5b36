// The interface's scaling rule and the anchors that keep widgets at their corner, edge or centre
// on screens of every shape.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Application.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

TEST(ScreenScaling, FollowsWidthHeightOrTheBlendOfBoth) {
    struct Case {
        float match;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {-1, 2400, 1080, 1.5f},  // no match: the whole 1280 x 720 rectangle fits
        {-1, 720, 1280, 0.5625f},
        {0, 2400, 1080, 1.875f},  // the width alone
        {1, 2400, 1080, 1.5f},    // the height alone
        {1, 720, 1280, 1280.0f / 720.0f},
        {0.5f, 720, 1280, 1.0f},   // halfway on the logarithmic blend: 0.5625 and 1.78 meet at 1
        {0.25f, 1280, 720, 1.0f},  // the reference screen itself, whatever the match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.match << " " << c.width << "x" << c.height);
        ScreenScaling s;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.scaleFor(c.width, c.height), c.scale, 1e-4f);
    }
}

struct Layout : ::testing::Test {
    test::Harness h;
    Object* canvas = nullptr;

    Object& anchored(const char* name, ScreenAnchorPoint a, Vec3 at, Object* parent) {
        Object& o = h.object(name, parent);
        o.transform.setLocalPosition(at);
        o.addComponent<ScreenAnchor>().anchor = a;
        o.addComponent<Button>();
        return o;
    }
};

TEST_F(Layout, AnchoredWidgetsKeepTheirCornerEdgeOrCentre) {
    Object& root = h.object("Canvas");
    CanvasScaler& scaler = root.addComponent<CanvasScaler>();
    scaler.matchWidthOrHeight = 0.25f;
    Object& pause = anchored("Pause", ScreenAnchorPoint::TopRight, {1190, 680, 0}, &root);
    Object& shop = anchored("Shop", ScreenAnchorPoint::Bottom, {690, 50, 0}, &root);
    Object& item = h.object("Item", &shop);
    item.transform.setLocalPosition({-304, 0, 0});
    Object& panel = anchored("Panel", ScreenAnchorPoint::Center, {640, 360, 0}, &root);
    Object& stick = anchored("Stick", ScreenAnchorPoint::BottomLeft, {170, 200, 0}, &root);
    Object& health = anchored("Health", ScreenAnchorPoint::TopLeft, {200, 680, 0}, &root);
    h.create(root);
    EXPECT_EQ(h.world().screenScaling().matchWidthOrHeight, 0.25f) << "the canvas sets the world's rule";

    struct Case {
        int width, height;
    };
    for (Case screen : {Case{1280, 720}, Case{1600, 720}, Case{1280, 960}, Case{935, 1662}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        h.world().screen() = {screen.width, screen.height};
        h.frames(1);
        const float dw = static_cast<float>(screen.width) - 1280, dh = static_cast<float>(screen.height) - 720;
        EXPECT_EQ(pause.transform.position(), (Vec3{1190 + dw, 680 + dh, 0}));
        EXPECT_EQ(shop.transform.position(), (Vec3{690 + dw / 2, 50, 0}));
        EXPECT_EQ(item.transform.position(), (Vec3{386 + dw / 2, 50, 0})) << "children move with their anchored parent";
        EXPECT_EQ(panel.transform.position(), (Vec3{640 + dw / 2, 360 + dh / 2, 0}));
        EXPECT_EQ(stick.transform.position(), (Vec3{170, 200, 0}));
        EXPECT_EQ(health.transform.position(), (Vec3{200, 680 + dh, 0}));
        // A tap lands where the widget now is.
        EXPECT_TRUE(pause.getComponent<Button>()->contains({1190 + dw, 680 + dh}));
    }

    h.world().destroy(root);
    h.frames(1);
    EXPECT_LT(h.world().screenScaling().matchWidthOrHeight, 0) << "the rule goes with its scene";
}

// A screen with a notch and rounded corners: each anchor keeps to its edges of the safe area,
// and one at the centre keeps to the safe area's centre.
TEST_F(Layout, AnchoredWidgetsKeepInsideTheSafeArea) {
    Object& root = h.object("Canvas");
    struct Case {
        const char* name;
        ScreenAnchorPoint anchor;
        Vec3 authored, placed;  // on a 1600 x 720 screen, safe from 90 in at the left, 40 at the right, 24 at the top
    };
    const Case cases[] = {
        {"TopRight", ScreenAnchorPoint::TopRight, {1190, 680, 0}, {1190 + 280, 680 - 24, 0}},
        {"BottomLeft", ScreenAnchorPoint::BottomLeft, {170, 200, 0}, {170 + 90, 200, 0}},
        {"Top", ScreenAnchorPoint::Top, {640, 680, 0}, {640 + 90 + 95, 680 - 24, 0}},
        {"Center", ScreenAnchorPoint::Center, {640, 360, 0}, {640 + 90 + 95, 360 - 12, 0}},
        {"Right", ScreenAnchorPoint::Right, {1200, 360, 0}, {1200 + 280, 360 - 12, 0}},
    };
    std::vector<Object*> placed;
    for (const Case& c : cases) placed.push_back(&anchored(c.name, c.anchor, c.authored, &root));
    h.create(root);
    h.world().screen() = {1600, 720, {.left = 90, .top = 24, .right = 40, .bottom = 0}};
    h.frames(1);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(placed[i]->transform.position(), cases[i].placed);
    }
    h.world().screen() = {1600, 720};
    h.frames(1);
    EXPECT_EQ(placed[0]->transform.position(), (Vec3{1190 + 320, 680, 0})) << "back at the edge once the notch is gone";
}

// A widget switched on later (a panel) is placed as it enters, before anything can tap it.
TEST_F(Layout, AWidgetSwitchedOnLaterIsPlacedAsItComesIn) {
    h.world().screen() = {1600, 900};
    Object& root = h.object("Canvas");
    Object& panel = anchored("Panel", ScreenAnchorPoint::Center, {640, 360, 0}, &root);
    panel.setActive(false);
    h.create(root);
    h.frames(1);
    panel.setActive(true);
    EXPECT_EQ(panel.transform.position(), (Vec3{800, 450, 0}));
}

}  // namespace

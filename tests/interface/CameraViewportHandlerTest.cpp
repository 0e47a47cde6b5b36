/*
 * Checks how a camera is fitted to the screen: a constraint says whether a number of world units
 * fixes the view's height or its width, and the other side follows from the screen's aspect. Each
 * test builds a world with a chosen screen size, lets fitted() create a camera object with the
 * handler on it, and reads back the size and the anchor points at the view's edges, corners and
 * centre. The anchors are computed at creation and again when ComputeResolution is called, not as
 * the camera moves. The last tests cover the shared Instance pointer and the guide drawn for the
 * view.
 */
#include <gtest/gtest.h>

#include "interface/CameraViewportHandler.h"
#include "interface/RecordingGuides.h"
#include "support/Harness.h"

using namespace dustup;
using Constraint = CameraViewportHandler::Constraint;

namespace {

// The harness's default settings with just the screen replaced. It has to be passed when the
// harness is built, and its width over height is the aspect the tests below rely on.
WorldSettings screen(int width, int height) {
    WorldSettings s = test::Harness::defaultSettings();
    s.screen = {width, height};
    return s;
}

// Sets the fields before h.create, because the tests read the fitted size straight after creation
// without running a frame. With setFields false, `c` and `units` are ignored and the handler keeps
// its own defaults.
CameraViewportHandler& fitted(test::Harness& h, Vec3 at, Constraint c, float units, bool setFields = true) {
    Object& o = h.object("Main Camera", "MainCamera", nullptr);
    o.transform.setPosition(at);
    o.addComponent<Camera>();
    auto& fit = o.addComponent<CameraViewportHandler>();
    if (setFields) {
        fit.constraint = c;
        fit.UnitsSize = units;
    }
    h.create(o);
    return fit;
}

void expectPoint(Vec3 got, Vec3 want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    // Anchors lie on the plane z = 0 although the cameras here stand at z = -10; the z of `want`
    // is not looked at.
    EXPECT_EQ(got.z, 0.0f);
}

}  // namespace

TEST(CameraViewportHandler, PortraitFixesTheHeight) {
    test::Harness h(screen(500, 1000));  // aspect 0.5
    // Ten units are the full height, so orthographicSize, half of it, is 5 and the width is 10 *
    // 0.5 = 5. Around (2, 3) that gives x from -0.5 to 4.5 and y from -2 to 8.
    CameraViewportHandler& fit = fitted(h, {2, 3, -10}, Constraint::Portrait, 10);
    EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 5);
    EXPECT_FLOAT_EQ(fit.Height(), 10);
    EXPECT_FLOAT_EQ(fit.Width(), 5);
    expectPoint(fit.BottomLeft(), {-0.5f, -2});
    expectPoint(fit.BottomCenter(), {2, -2});
    expectPoint(fit.BottomRight(), {4.5f, -2});
    expectPoint(fit.MiddleLeft(), {-0.5f, 3});
    expectPoint(fit.MiddleCenter(), {2, 3});
    expectPoint(fit.MiddleRight(), {4.5f, 3});
    expectPoint(fit.TopLeft(), {-0.5f, 8});
    expectPoint(fit.TopCenter(), {2, 8});
    expectPoint(fit.TopRight(), {4.5f, 8});
}

TEST(CameraViewportHandler, LandscapeFixesTheWidth) {
    test::Harness h(screen(2000, 1000));  // aspect 2
    // Ten units are now the width: the height is 10 / 2 = 5 and orthographicSize 2.5, so the top
    // right corner is (5, 2.5) from a camera at the origin.
    CameraViewportHandler& fit = fitted(h, {0, 0, -10}, Constraint::Landscape, 10);
    EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 2.5f);
    EXPECT_FLOAT_EQ(fit.Height(), 5);
    EXPECT_FLOAT_EQ(fit.Width(), 10);
    expectPoint(fit.TopRight(), {5, 2.5f});
}

TEST(CameraViewportHandler, DefaultsShowOneUnitFromBottomToTop) {
    test::Harness h(screen(1280, 720));
    CameraViewportHandler& fit = fitted(h, {0, 0, -10}, {}, 0, /*setFields=*/false);
    EXPECT_EQ(fit.constraint, Constraint::Portrait);
    EXPECT_EQ(fit.wireColor, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(fit.Height(), 1);
    EXPECT_FLOAT_EQ(fit.Width(), 1280.0f / 720.0f);
    // The numbers are pinned as well as the names. Portrait, the default, is 1, so a zeroed
    // constraint would mean Landscape.
    EXPECT_EQ(static_cast<int>(Constraint::Landscape), 0);
    EXPECT_EQ(static_cast<int>(Constraint::Portrait), 1);
}

TEST(CameraViewportHandler, AnchorsStayWhereTheCameraStoodUntilRecomputed) {
    test::Harness h(screen(500, 1000));
    CameraViewportHandler& fit = fitted(h, {2, 3, -10}, Constraint::Portrait, 10);
    // Three frames pass after the move and the centre stays at (2, 3). Only the explicit call
    // moves the anchors, giving a bottom left of 20 - 2.5 = 17.5 and 30 - 5 = 25.
    fit.transform().setPosition({20, 30, -10});
    h.frames(3);
    expectPoint(fit.MiddleCenter(), {2, 3});
    fit.ComputeResolution();
    expectPoint(fit.MiddleCenter(), {20, 30});
    expectPoint(fit.BottomLeft(), {17.5f, 25});
}

TEST(CameraViewportHandler, InstanceNamesTheLastCreated) {
    test::Harness h;
    CameraViewportHandler& first = fitted(h, {0, 0, -10}, Constraint::Portrait, 4);
    EXPECT_TRUE(CameraViewportHandler::Instance == &first);
    // Both handlers live in the same world; creating the second takes Instance over from the
    // first.
    CameraViewportHandler& second = fitted(h, {0, 0, -10}, Constraint::Portrait, 6);
    EXPECT_TRUE(CameraViewportHandler::Instance == &second);
    EXPECT_TRUE(second.camera == second.getComponent<Camera>());
}

TEST(CameraViewportHandler, GuideIsTheViewVolumeAtTheCamera) {
    test::Harness h(screen(500, 1000));
    CameraViewportHandler& fit = fitted(h, {2, 3, -10}, Constraint::Portrait, 10);
    fit.wireColor = {1, 0, 0, 0.5f};
    fit.transform().setRotation(Quat::aboutZ(30));
    fit.camera->nearClipPlane = 0.5f;
    fit.camera->farClipPlane = 100.5f;

    test::RecordingGuides g;
    // A position unlike the camera's, so that the check further down can tell a restored guide
    // transform from one left at the camera.
    g.position = {7, 7, 7};
    fit.onDrawGuides(g);
    ASSERT_EQ(g.shapes.size(), 1u);
    const auto& box = g.shapes[0];
    EXPECT_EQ(box.kind, test::RecordingGuides::Shape::Kind::WireBox);
    EXPECT_EQ(box.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(box.origin, (Vec3{2, 3, -10}));
    EXPECT_EQ(box.rotation, fit.transform().rotation());
    EXPECT_EQ(box.centre.x, 0.0f);
    EXPECT_EQ(box.centre.y, 0.0f);
    // The box is given in the camera's own space: its middle lies halfway between the clip planes,
    // (0.5 + 100.5) / 2 = 50.5, and its depth is 100.5 - 0.5 = 100.
    EXPECT_FLOAT_EQ(box.centre.z, 50.5f);
    EXPECT_FLOAT_EQ(box.size.x, 5);
    EXPECT_FLOAT_EQ(box.size.y, 10);
    EXPECT_FLOAT_EQ(box.size.z, 100);
    // The guide transform is given back as it was.
    EXPECT_EQ(g.position, (Vec3{7, 7, 7}));
    EXPECT_EQ(g.rot, Quat::identity());

    // A perspective camera draws a frustum from its own position instead of a box. The recorder
    // still holds the first shape, so this one is at index 1.
    fit.camera->orthographic = false;
    fit.camera->fieldOfView = 45;
    fit.onDrawGuides(g);
    ASSERT_EQ(g.shapes.size(), 2u);
    const auto& fr = g.shapes[1];
    EXPECT_EQ(fr.kind, test::RecordingGuides::Shape::Kind::Frustum);
    EXPECT_EQ(fr.centre, (Vec3{0, 0, 0}));
    EXPECT_EQ(fr.fieldOfView, 45);
    EXPECT_EQ(fr.maxRange, 100.5f);
    EXPECT_EQ(fr.minRange, 0.5f);
    EXPECT_FLOAT_EQ(fr.aspect, 0.5f);
    EXPECT_EQ(fr.origin, (Vec3{2, 3, -10}));
}

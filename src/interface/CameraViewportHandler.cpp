/*
 * Sets the camera's orthographic size from one fixed dimension and the aspect, then derives the
 * view's width, height and anchor points from it. onCreate finds the camera first, because
 * ComputeResolution reads it. The results are a snapshot: a later change of aspect or position
 * shows in them after another call of ComputeResolution. The guides are drawn from the camera's
 * current values instead.
 */
#include "interface/CameraViewportHandler.h"

#include "platform/base/Guides.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"

namespace dustup {

DUSTUP_KIND(CameraViewportHandler) {
    kind.field("wireColor", &CameraViewportHandler::wireColor)
        .field("UnitsSize", &CameraViewportHandler::UnitsSize)
        .enumField("constraint", &CameraViewportHandler::constraint, {"Landscape", "Portrait"})
        .field("camera", &CameraViewportHandler::camera)
        .operation("ComputeResolution", &CameraViewportHandler::ComputeResolution);
}

void CameraViewportHandler::onCreate() {
    camera = getComponent<Camera>();
    Instance = self<CameraViewportHandler>();
    ComputeResolution();
}

void CameraViewportHandler::ComputeResolution() {
    float aspect = camera->aspect();
    // The orthographic size is half the view's height. With 16 units and an aspect of 2, Landscape
    // gives a size of 4, a view 16 wide and 8 high; Portrait gives 8, a view 32 wide and 16 high.
    if (constraint == Constraint::Landscape)
        camera->orthographicSize = 1.0f / aspect * UnitsSize * 0.5f;
    else
        camera->orthographicSize = UnitsSize * 0.5f;

    _height = 2.0f * camera->orthographicSize;
    _width = _height * aspect;

    Vec3 at = camera->transform().position();
    float x = at.x, y = at.y;
    float left = x - _width * 0.5f, right = x + _width * 0.5f;
    float bottom = y - _height * 0.5f, top = y + _height * 0.5f;
    // The anchors lie at depth 0, whatever the camera's own depth.
    _bl = {left, bottom, 0};
    _bc = {x, bottom, 0};
    _br = {right, bottom, 0};
    _ml = {left, y, 0};
    _mc = {x, y, 0};
    _mr = {right, y, 0};
    _tl = {left, top, 0};
    _tc = {x, top, 0};
    _tr = {right, top, 0};
}

void CameraViewportHandler::onDrawGuides(Guides& guides) {
    guides.setColor(wireColor);
    // The guides' transform is kept and put back at the end, so that later drawing is not left in
    // the camera's space.
    Vec3 savedPosition;
    Quat savedRotation;
    guides.transform(savedPosition, savedRotation);

    guides.setTransform(camera->transform().position(), camera->transform().rotation());
    float near = camera->nearClipPlane, far = camera->farClipPlane;
    if (camera->orthographic) {
        float size = camera->orthographicSize;
        // The box spans the clip planes: near 1 and far 11 centre it at 6 with a depth of 10.
        guides.wireBox({0, 0, (far + near) / 2}, {2 * size * camera->aspect(), 2 * size, far - near});
    } else {
        guides.frustum({0, 0, 0}, camera->fieldOfView, far, near, camera->aspect());
    }

    guides.setTransform(savedPosition, savedRotation);
}

}  // namespace dustup

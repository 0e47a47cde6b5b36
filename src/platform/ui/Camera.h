#pragma once
// An orthographic camera looking along +z. Screen coordinates are pixels with (0, 0) at the
// bottom left and y up.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height, world units
    float fieldOfView = 60;      // degrees, for a perspective camera
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // A short shake of the picture (world units at its start, fading to nothing by
    // `shakeUntil` on the game clock). Only the drawing moves; the view rectangle does not.
    float shakeStrength = 0;
    double shakeStart = 0, shakeUntil = 0;

    // Width over height of the screen the camera draws to.
    float aspect() const;
    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    // The view rectangle in world units: min and max corners.
    void viewRect(Vec3& min, Vec3& max) const;

protected:
    void onEnterScene() override;
    void onLeaveScene() override;
};

}  // namespace dustup

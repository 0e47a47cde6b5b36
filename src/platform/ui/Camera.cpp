/*
 * Converts between screen pixels and world units for an orthographic view centred on the camera's
 * position, and keeps the camera in its world's list while it is in the scene. The conversions
 * derive from orthographicSize, with the half width following from the screen's aspect; rotation,
 * fieldOfView and the shake fields play no part.
 */
#include "platform/ui/Camera.h"

#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(Camera) {
    kind.field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .range(0.01, 1e4)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor);
}

float Camera::aspect() const { return world().screen().aspect(); }

// Pixels map to -1 to 1 across the screen, then scale by the half extents: at 1280 by 720 and size
// 5, x = 960 gives 0.5 * 8.89, about 4.44 units right of the camera.
Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Screen& s = world().screen();
    Vec3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x + (screen.x / static_cast<float>(s.width) * 2.0f - 1.0f) * halfW,
            c.y + (screen.y / static_cast<float>(s.height) * 2.0f - 1.0f) * halfH, c.z + screen.z};
}

// The inverse of screenToWorld; a change to one needs the same in the other.
Vec3 Camera::worldToScreen(Vec3 p) const {
    const Screen& s = world().screen();
    Vec3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {((p.x - c.x) / halfW + 1.0f) * 0.5f * static_cast<float>(s.width),
            ((p.y - c.y) / halfH + 1.0f) * 0.5f * static_cast<float>(s.height), p.z - c.z};
}

void Camera::viewRect(Vec3& min, Vec3& max) const {
    Vec3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    min = {c.x - halfW, c.y - halfH, 0};
    max = {c.x + halfW, c.y + halfH, 0};
}

void Camera::onEnterScene() { world().cameras_.add(*this); }

void Camera::onLeaveScene() { world().cameras_.remove(*this); }

}  // namespace dustup

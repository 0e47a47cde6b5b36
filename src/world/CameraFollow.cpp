/*
 * Moves the camera towards its target's x and y at a steady speed each frame, staying put while
 * there is no target; ChangeTarget redirects it from the next update on.
 */
#include "world/CameraFollow.h"

#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(CameraFollow) {
    kind.instanceSlot(&CameraFollow::instance)
        .field("moveSpeed", &CameraFollow::moveSpeed)
        .field("targetRoom", &CameraFollow::targetRoom)
        .field("isBossRoom", &CameraFollow::isBossRoom);
}

namespace {
// The camera stands this far in front of the play plane.
constexpr float kCameraDepth = -10;
}  // namespace

void CameraFollow::onCreate() { registerIfAbsent(instance, *this); }

void CameraFollow::onStart() {
    if (isBossRoom) targetRoom = PlayerMove::instance->object().ref();
}

void CameraFollow::onFrame() {
    if (!targetRoom) return;
    Vec3 target = targetRoom->transform.position();
    // At moveSpeed 10, a frame of 0.02 s moves it at most 0.2 units.
    Vec3 next =
        moveTowards(transform().position(), {target.x, target.y, kCameraDepth}, moveSpeed * world().time().deltaTime());
    // Pins the depth at once instead of letting it glide there.
    next.z = kCameraDepth;
    transform().setPosition(next);
}

void CameraFollow::ChangeTarget(Ref<Object> newTarget) { targetRoom = std::move(newTarget); }

}  // namespace dustup

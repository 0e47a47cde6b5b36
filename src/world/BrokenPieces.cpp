/*
 * Draws a random velocity once at the start, then moves by it each frame while easing it toward
 * zero, until the lifetime runs out and the object is destroyed.
 */
#include "world/BrokenPieces.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(BrokenPieces) {
    kind.field("deceleration", &BrokenPieces::deceleration).field("lifeTime", &BrokenPieces::lifeTime);
}

namespace {
// Applies per axis, so a diagonal piece can reach about 4.24.
constexpr float kMaxPieceSpeed = 3;
}  // namespace

void BrokenPieces::onStart() {
    Random& random = world().random();
    float x = random.range(-kMaxPieceSpeed, kMaxPieceSpeed);
    float y = random.range(-kMaxPieceSpeed, kMaxPieceSpeed);
    moveDirection = {x, y, 0};
}

void BrokenPieces::onFrame() {
    float t = world().time().deltaTime();
    // Moves at the speed from before this frame's slowdown; deceleration 5 over 0.02 s then leaves
    // 90% of it.
    transform().translateWorld(moveDirection * t);
    // lerp clamps deceleration * t to [0, 1]: a piece never turns back.
    moveDirection = lerp(moveDirection, Vec3{}, deceleration * t);
    lifeTime -= t;
    if (lifeTime <= 0) world().destroy(object());
}

}  // namespace dustup

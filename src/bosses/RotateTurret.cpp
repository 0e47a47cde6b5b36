/*
 * Lists the characters inside the trigger area in order of entry, turns the turret each frame to
 * the one at the front and counts down to the next shot. The trigger callbacks alone change the
 * list. With nobody inside, the frame ends before turning, so the countdown is frozen, not reset.
 */
#include "bosses/RotateTurret.h"

#include <algorithm>

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace dustup {

DUSTUP_KIND(RotateTurret) {
    kind.field("currentPlayerTarget", &RotateTurret::currentPlayerTarget)
        .field("bossBullet", &RotateTurret::bossBullet)
        .field("bulletSpawnPos", &RotateTurret::bulletSpawnPos)
        .field("fireRate", &RotateTurret::fireRate);
}

void RotateTurret::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Player)) _playerList.push_back(hit.getComponent<PlayerMove>());
    if (hit.compareTag(tags::PlayerBullet)) world().physics().ignoreCollision(other, *getComponent<Collider>());
}

void RotateTurret::onTriggerEnd(Collider& other) {
    Object& hit = other.object();
    if (!hit.compareTag(tags::Player)) return;
    const Ref<PlayerMove> leaving = hit.getComponent<PlayerMove>();
    auto at = std::find(_playerList.begin(), _playerList.end(), leaving);
    // One exit removes one entry, so a character entered twice stays a target until its second
    // exit. Erasing end() would be undefined, hence the check.
    if (at != _playerList.end()) _playerList.erase(at);
}

void RotateTurret::onFrame() {
    GetPlayerTarget();
    RotateTowardsPlayer();
}

void RotateTurret::GetPlayerTarget() {
    currentPlayerTarget = _playerList.empty() ? Ref<PlayerMove>() : _playerList.front();
}

void RotateTurret::RotateTowardsPlayer() {
    if (!currentPlayerTarget) return;
    const Vec3 target = currentPlayerTarget->transform().position();
    const Vec3 position = transform().position();
    const Vec3 toTarget{target.x - position.x, target.y - position.y, 0};
    // No easing: the turret's up axis points at the character at once.
    transform().rotateSelf(signedAngle(transform().up(), toTarget));
    // Comes after the turn, because the shot takes the turret's rotation.
    InstantiateBullet();
}

void RotateTurret::InstantiateBullet() {
    fireCounter -= world().time().deltaTime();
    // At most one shot a frame. With fireRate 0.5 and 0.01 left, a 0.03 s frame gives -0.02, fires
    // and leaves 0.48.
    if (fireCounter <= 0) {
        world().spawn(bossBullet, bulletSpawnPos->transform.position(), transform().rotation());
        // Added, so the overshoot carries into the next period.
        fireCounter += fireRate;
    }
}

}  // namespace dustup

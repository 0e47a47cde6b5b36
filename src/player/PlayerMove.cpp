#include "player/PlayerMove.h"

#include <cmath>

#include "game/Feedback.h"
#include "game/Tags.h"
#include "platform/base/StableMath.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"
#include "player/GunShooting.h"

namespace dustup {

DUSTUP_KIND(PlayerMove) {
    kind.instanceSlot(&PlayerMove::instance);
    kind.field("tempMoveSpeed", &PlayerMove::tempMoveSpeed)
        .field("moveSpeed", &PlayerMove::moveSpeed)
        .field("joystick", &PlayerMove::joystick)
        .field("gunHand", &PlayerMove::gunHand)
        .field("gunRotateSpeed", &PlayerMove::gunRotateSpeed)
        .field("dashSpeed", &PlayerMove::dashSpeed)
        .field("dashTime", &PlayerMove::dashTime)
        .field("dashCoolDownTime", &PlayerMove::dashCoolDownTime)
        .field("dashInvinsibility", &PlayerMove::dashInvinsibility)
        .field("maxSwipeTime", &PlayerMove::maxSwipeTime)
        .field("minSwipeDistance", &PlayerMove::minSwipeDistance)
        .field("playerBodySR", &PlayerMove::playerBodySR)
        .field("walkingAudio", &PlayerMove::walkingAudio)
        .field("playerDashAudio", &PlayerMove::playerDashAudio)
        .field("availableGuns", &PlayerMove::availableGuns)
        .field("currentGun", &PlayerMove::currentGun)
        .field("gunActiveImage", &PlayerMove::gunActiveImage)
        .field("rb", &PlayerMove::rb)
        .field("dustPS", &PlayerMove::dustPS)
        .operation("CheckDashing", &PlayerMove::CheckDashing)
        .operation("SwitchGun", &PlayerMove::SwitchGun);
}

namespace {
const AnimatorParam kIsWalking("isWalking");

// A single touch this far right of, or this far above, the joystick (world units) aims and
// fires; anything nearer is the thumb on the stick.
constexpr float kFireZoneRight = 4.5f;
constexpr float kFireZoneUp = 4.0f;
}  // namespace

void PlayerMove::onCreate() {
    registerIfAbsent(instance, *this);
    rb = getComponent<Rigidbody>();
}

void PlayerMove::onStart() {
    if (Camera* cam = world().mainCamera()) theCam = cam->self<Camera>();
    anim = getComponent<Animator>();
    tempMoveSpeed = moveSpeed;
    gunActiveImage->sprite =
        availableGuns[static_cast<std::size_t>(currentGun)]->getComponent<GunShooting>()->gunImageSprite;
    gunActiveImage->setNativeSize();
}

void PlayerMove::onStep() {
    MovePlayer();

    // Touches that began on a button are the button's alone.
    const Input& input = world().input();
    if (input.playTouchCount() == 1) {
        const Touch& touch = input.playTouch(0);
        Vec3 touchWorld = theCam->screenToWorld({touch.position.x, touch.position.y, 0});
        Vec3 stickWorld = theCam->screenToWorld(joystick->screenPosition());
        if (touchWorld.x > stickWorld.x + kFireZoneRight || touchWorld.y > stickWorld.y + kFireZoneUp) {
            RotateGun(0);
            gunInHand()->FireBullet(0);
        }
    }

    // With two fingers down one is left to the joystick; the other aims and fires wherever it
    // lies, and is also watched for a swipe. The aiming finger is the second unless the second
    // is the one on the joystick.
    if (input.playTouchCount() >= 2) {
        const int aiming = joystick->holds(input.playTouch(1)) ? 0 : 1;
        RotateGun(aiming);
        gunInHand()->FireBullet(aiming);

        const Touch& touch = input.playTouch(aiming);
        if (touch.phase == TouchPhase::Began) {
            startSwipeTime = world().time().clock();
            startSwipePos = {touch.position.x, touch.position.y, 0};
        }
        if (touch.phase == TouchPhase::Ended) {
            endSwipeTime = world().time().clock();
            endSwipePos = {touch.position.x, touch.position.y, 0};
            swipeDistance = (endSwipePos - startSwipePos).length();
            swipeTime = endSwipeTime - startSwipeTime;
            if (swipeTime < maxSwipeTime && swipeDistance > minSwipeDistance) Swipe();
        }
    }

    CheckDashing();
}

void PlayerMove::MovePlayer() {
    float h = joystick->Horizontal();
    float v = joystick->Vertical();

    // Along the character's own axes; it stands upright, and mirroring does not turn them.
    float step = world().time().stepLength();
    transform().translateSelf({h * moveSpeed * step, 0, 0});
    transform().translateSelf({0, v * moveSpeed * step, 0});

    if (h != 0 || v != 0) {
        anim->setBool(kIsWalking, true);
        // Already sounding, the footsteps go on rather than start over every step.
        if (!walkingAudio->isPlaying()) walkingAudio->play();
        dustPS->startLifetime = 0.25f;
    } else {
        anim->setBool(kIsWalking, false);
        walkingAudio->stop();
        dustPS->startLifetime = 0;
    }
}

void PlayerMove::Swipe() {
    float dx = endSwipePos.x - startSwipePos.x;
    float dy = endSwipePos.y - startSwipePos.y;

    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0) {
            world().log().write("RightHorizontalSwipe");
            // The dash only raises the speed at which the joystick moves the character.
            if (dashCoolCounter <= 0) {
                playerDashAudio->play();
                moveSpeed = dashSpeed;
                dashCounter = dashTime;
                leaveTrail(object(), dashTime);
            }
        } else {
            world().log().write("LeftHorizontalSwipe");
        }
    } else if (std::fabs(dx) < std::fabs(dy)) {
        world().log().write(dy > 0 ? "upVerticalSwipe" : "downVerticalSwipe");
    }
}

void PlayerMove::CheckDashing() {
    float step = world().time().stepLength();
    if (dashCounter > 0) {
        dashCounter -= step;
        if (dashCounter <= 0) {
            moveSpeed = tempMoveSpeed;
            dashCoolCounter = dashCoolDownTime;
        }
    }
    // Also in the step in which the dash ended, so the cool-down already loses that step.
    if (dashCoolCounter > 0) dashCoolCounter -= step;
}

void PlayerMove::onCollisionStay(const Collision& collision) {
    // Bodies leaning on the character must not shove it.
    const Object& other = collision.object();
    if (other.compareTag(tags::Enemy) || other.compareTag(tags::Spider) || other.compareTag(tags::BossCrocodile))
        rb->setVelocity({});
}

void PlayerMove::RotateGun(int whichTouch) {
    const Touch& touch = world().input().playTouch(whichTouch);
    mousePos = {touch.position.x, touch.position.y, 0};

    Vec3 c = theCam->worldToScreen(transform().localPosition());
    float angle = stableAtan2(mousePos.y - c.y, mousePos.x - c.x) * kRadToDeg;
    gunHand->transform.setRotation(Quat::aboutZ(angle));

    // Aiming left mirrors the character; the pivot is mirrored on both axes so that the gun
    // keeps pointing at the touch and stays the right way up.
    if (c.x > mousePos.x) {
        transform().setLocalScale({-1, 1, 1});
        gunHand->transform.setLocalScale({-1, -1, 1});
    } else {
        transform().setLocalScale({1, 1, 1});
        gunHand->transform.setLocalScale({1, 1, 1});
    }
}

void PlayerMove::SwitchGun() {
    if (availableGuns.empty()) return;

    currentGun += 1;
    if (currentGun >= static_cast<int>(availableGuns.size())) currentGun = 0;

    for (auto& gun : availableGuns) gun->setActive(false);
    Ref<Object>& inHand = availableGuns[static_cast<std::size_t>(currentGun)];
    inHand->setActive(true);

    gunActiveImage->sprite = inHand->getComponent<GunShooting>()->gunImageSprite;
    gunActiveImage->setNativeSize();
}

// Only the gun in hand is switched on, so the first active gun under the character is it.
Ref<GunShooting> PlayerMove::gunInHand() const { return object().getComponentInChildren<GunShooting>(); }

}  // namespace dustup

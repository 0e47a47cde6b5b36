#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"

namespace dustup {

class GunShooting;

// The character's control: joystick walking, the touch that aims and fires the gun in hand,
// the second-finger swipe that dashes, and the list of guns the character carries.
// Fields keep the order the level data lists them in, private ones among them.
class PlayerMove : public Component {
public:
    static inline Ref<PlayerMove> instance;

    float tempMoveSpeed = 0;  // base speed, restored after a dash (and after mud)
    float moveSpeed = 0;
    Ref<Joystick> joystick;
    Ref<Object> gunHand;  // the aiming pivot that carries the guns
    float gunRotateSpeed = 0;

private:
    Ref<Camera> theCam;
    Vec3 mousePos{};  // screen pixels of the last aiming touch

public:
    float dashSpeed = 8;
    float dashTime = 1;
    float dashCoolDownTime = 5;

private:
    float dashCounter = 0;
    float dashCoolCounter = 0;

public:
    float dashInvinsibility = 1;  // a dash gives no protection; kept for the level data
    float maxSwipeTime = 0;       // seconds; a swipe must be quicker
    float minSwipeDistance = 0;   // screen pixels; a swipe must be longer

private:
    float startSwipeTime = 0;
    float endSwipeTime = 0;
    Vec3 startSwipePos{};
    Vec3 endSwipePos{};
    float swipeDistance = 0;
    float swipeTime = 0;
    Ref<Animator> anim;

public:
    Ref<SpriteRenderer> playerBodySR;
    Ref<AudioSource> walkingAudio;
    Ref<AudioSource> playerDashAudio;
    std::vector<Ref<Object>> availableGuns;  // in switching order
    int currentGun = 0;
    Ref<Image> gunActiveImage;
    Ref<Rigidbody> rb;
    Ref<ParticleSystem> dustPS;

    void onCreate() override;
    void onStart() override;
    // The control driver.
    void onStep() override;
    void onCollisionStay(const Collision& collision) override;

    void CheckDashing();
    void SwitchGun();

private:
    void MovePlayer();
    void RotateGun(int whichTouch);
    void Swipe();
    Ref<GunShooting> GunInHand() const;
};

}  // namespace dustup

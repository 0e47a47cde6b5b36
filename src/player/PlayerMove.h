#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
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
class PlayerMove : public Component {
public:
    static inline InstanceSlot<PlayerMove> instance;

    // Level data
    float tempMoveSpeed = 0;           // base speed, restored after a dash (and after mud)
    float moveSpeed = 0;               // units per second; dashSpeed during a dash, 0 in mud, at the exit and at death
    Ref<Joystick> joystick;            // the two movement axes; its place also bounds the fire zone
    Ref<Object> gunHand;               // the aiming pivot that carries the guns
    float gunRotateSpeed = 0;          // nothing consults it; kept for the level data
    float dashSpeed = 8;               // the speed during a dash
    float dashTime = 1;                // seconds a dash lasts
    float dashCoolDownTime = 5;        // seconds after a dash before another can start
    float dashInvinsibility = 1;       // a dash gives no protection; kept for the level data
    float maxSwipeTime = 0;            // seconds; a swipe must be quicker
    float minSwipeDistance = 0;        // screen pixels; a swipe must be longer
    Ref<SpriteRenderer> playerBodySR;  // the body sprite; faded and blackened at death
    Ref<AudioSource> walkingAudio;     // footsteps
    Ref<AudioSource> playerDashAudio;
    std::vector<Ref<Object>> availableGuns;  // in switching order
    int currentGun = 0;                      // index into availableGuns of the gun in hand
    Ref<Image> gunActiveImage;               // shows the picture of the gun in hand
    Ref<Rigidbody> rb;
    Ref<ParticleSystem> dustPS;  // dust at the feet while walking

    void onCreate() override;
    void onStart() override;
    // The control driver.
    void onStep() override;
    void onCollisionStay(const Collision& collision) override;

    void CheckDashing();
    void SwitchGun();

private:
    // State
    Ref<Camera> theCam;         // the main camera, for screen and world conversions
    Vec3 mousePos{};            // screen pixels of the last aiming touch
    float dashCounter = 0;      // time left in the running dash
    float dashCoolCounter = 0;  // time left in the cool-down
    float startSwipeTime = 0;   // game-clock time at which the second touch began
    float endSwipeTime = 0;     // and ended
    Vec3 startSwipePos{};       // screen pixels where the second touch began
    Vec3 endSwipePos{};         // and ended
    float swipeDistance = 0;    // of the last completed second touch, screen pixels
    float swipeTime = 0;        // of the last completed second touch, seconds
    Ref<Animator> anim;         // has "isWalking"

    void MovePlayer();
    void RotateGun(int whichTouch);  // an index among the play touches
    void Swipe();
    Ref<GunShooting> gunInHand() const;
};

}  // namespace dustup

#pragma once
// A playable character built in code, with everything its control, guns and health reach:
// camera, joystick, HUD gun image, sound cues, game-over panel and a shot template.
//
// Screen 1024 x 1024 pixels and a camera of orthographic size 8 at the origin make 64 pixels
// per world unit with world = pixel / 64 - 8 exactly; frames and physics steps are 1/64 s.
// So times, distances and the fire-zone bounds below are exact in float arithmetic.
#include <memory>
#include <string>
#include <vector>

#include "game/AudioManager.h"
#include "platform/media/Animator.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/GunShooting.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"
#include "support/Harness.h"

namespace dustup::test {

struct GunSpec {
    std::string name = "Pistol";
    bool isPistol = true;
    bool isMachineGun = false;
    float spread = 0;
    int amtBulletsPerSet = 1;
    float timeBetFire = 0.0625f;       // four steps
    float timeBetBullets = 0.015625f;  // one step: every tap fires
    int spriteWidth = 32;              // tells the guns' HUD pictures apart
};

class CharacterRig {
public:
    static constexpr float kStep = 1.0f / 64.0f;
    static WorldSettings settings();

    // Joystick centre in screen pixels: world (-6, -6).
    static constexpr float kStickX = 128, kStickY = 128;
    // The character starts at world (0, 0), screen (512, 512).
    static constexpr float kCharX = 512, kCharY = 512;

    // With `healthOnCharacter` false, PlayerHealth sits on an object of its own.
    explicit CharacterRig(bool healthOnCharacter = true);

    // Adds a gun under the pivot and to availableGuns; only the first gun starts switched on.
    // After create(), the gun is added the way a pickup does, switched on, before SwitchGun.
    GunShooting& addGun(const GunSpec& setup = {});
    // Brings the character (and PlayerHealth's own object) to life.
    void create();

    // The shots spawned so far and still alive.
    std::vector<Object*> shots() const;
    // Two-finger swipe of the second finger: it goes down at (x0, y0), moves by (dx, dy),
    // and is lifted `frames` frames after it went down. Finger 0 rests off the stick.
    void swipe(float dx, float dy, int frames, float x0 = 600, float y0 = 600);
    // A one-frame tap of finger `finger`, then the frame in which it is lifted.
    void tap(float x, float y, int finger = 0);

    Harness h{settings()};
    Camera* cam = nullptr;
    AudioManager* audio = nullptr;
    Joystick* joystick = nullptr;
    Image* gunImage = nullptr;
    Object* gameOverPanel = nullptr;
    std::shared_ptr<Template> bullet;

    Object* player = nullptr;
    PlayerMove* move = nullptr;
    PlayerHealth* health = nullptr;
    Rigidbody* rb = nullptr;
    Animator* anim = nullptr;
    SpriteRenderer* body = nullptr;
    ParticleSystem* dust = nullptr;
    AudioSource* walking = nullptr;
    AudioSource* dash = nullptr;
    Object* gunHand = nullptr;
    std::vector<GunShooting*> guns;

private:
    Object* healthObject_ = nullptr;
};

// Angle about the view axis in (-180, 180].
float signedAngleZ(Quat q);

}  // namespace dustup::test

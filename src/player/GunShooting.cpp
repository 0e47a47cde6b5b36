#include "player/GunShooting.h"

#include "game/AudioManager.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(GunShooting) {
    kind.field("isPistol", &GunShooting::isPistol)
        .field("bullet", &GunShooting::bullet)
        .required()
        .field("bulletPos", &GunShooting::bulletPos)
        .required()
        .field("timeBetFire", &GunShooting::timeBetFire)
        .field("isMachineGun", &GunShooting::isMachineGun)
        .field("spread", &GunShooting::spread)
        .field("amtBulletsPerSet", &GunShooting::amtBulletsPerSet)
        .range(0, 100)
        .field("gunImageSprite", &GunShooting::gunImageSprite)
        .field("weaponName", &GunShooting::weaponName)
        .field("timeBetBullets", &GunShooting::timeBetBullets);
}

void GunShooting::onStart() { fireCounter = timeBetFire; }

void GunShooting::onStep() {
    if (gateSetThisStep) {
        gateSetThisStep = false;
        return;
    }
    if (bulletFireCounter > 0) bulletFireCounter -= world().time().stepLength();
}

void GunShooting::FireBullet(int whichTouch) {
    const Input& input = world().input();
    float step = world().time().stepLength();

    if (input.playTouch(whichTouch).phase == TouchPhase::Began && bulletFireCounter <= 0) {
        bulletFireCounter = timeBetBullets - step;
        gateSetThisStep = true;

        // A gun with both flags fires as a pistol from its first volley on.
        if (isPistol) {
            isMachineGun = false;
            world().spawn(bullet, bulletPos->transform.position(), bulletPos->transform.rotation());
            AudioManager::instance->playerBulletAudio->play();
        }

        if (isMachineGun) {
            isPistol = false;
            // The fan is offset half a step toward negative angles: i * spread - n * spread / 2,
            // in this order of float operations. It takes at least two shots.
            if (amtBulletsPerSet >= 2) {
                for (int i = 0; i < amtBulletsPerSet; ++i) {
                    float n = static_cast<float>(amtBulletsPerSet);
                    InstantiateBullet((static_cast<float>(i) / n) * (spread * n) + (spread * n) * -0.5f);
                }
            }
        }
    }

    // A finger held still fires; a sliding finger pauses the countdown where it stands.
    if (input.playTouch(whichTouch).phase == TouchPhase::Stationary) {
        fireCounter -= step;
        if (fireCounter <= 0) {
            world().spawn(bullet, bulletPos->transform.position(), bulletPos->transform.rotation());
            AudioManager::instance->playerBulletAudio->play();
            fireCounter = timeBetFire;
        }
    }
}

void GunShooting::InstantiateBullet(float angle) {
    Ref<Object> shot = world().spawn(bullet, bulletPos->transform.position(), bulletPos->transform.rotation());
    // The shot flies along its own right axis, so turning it sets its heading.
    shot->transform.rotateSelf(angle);
    AudioManager::instance->playerBulletAudio->play();
}

}  // namespace dustup

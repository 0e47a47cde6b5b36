#pragma once
#include <string>

#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// One gun under the character's aiming pivot. A tap volley fires on the first frame of a
// touch (one shot for a pistol, a fan for a machine gun); a finger held still fires single
// straight shots every `timeBetFire` seconds.
class GunShooting : public Component {
public:
    // Level data
    bool isPistol = false;      // the tap volley is one straight shot
    TemplateRef bullet;         // the shot; carries BulletMove
    Ref<Object> bulletPos;      // the muzzle: shots appear at its position with its rotation
    float timeBetFire = 0;      // seconds between shots of held fire
    bool isMachineGun = false;  // the tap volley is a fan
    float spread = 0;           // degrees between neighbouring shots of a fan
    int amtBulletsPerSet = 0;   // shots in a fan; a fan needs at least 2
    SpriteRef gunImageSprite;   // the gun's picture on the HUD
    std::string weaponName;     // equal names count as the same gun
    float timeBetBullets = 0;   // seconds the tap-volley gate stays shut

    void onStart() override;
    void onStep() override;

    void FireBullet(int whichTouch);  // an index among the play touches (Input::playTouch)

private:
    // State
    float fireCounter = 0;  // countdown to the next held-fire shot
    // The tap-volley gate: a volley fires only while it is <= 0. A volley sets it to
    // timeBetBullets less the step it fired in; after that it loses one step length at every
    // later physics step while this gun is in hand, so a tap comes through once
    // timeBetBullets has passed since the last volley and quicker taps are refused. A
    // holstered gun's gate waits where it was.
    float bulletFireCounter = 0;
    // The volley's own step is already taken off the gate; this keeps it from counting twice
    // whichever of the driver and this gun steps first.
    bool gateSetThisStep = false;

    void InstantiateBullet(float angle);
};

}  // namespace dustup

#pragma once
#include <vector>

#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "player/PlayerMove.h"

namespace dustup {

// A turret that faces the character at once while it is inside the turret's range and fires
// on a fixed period. Player shots pass through it.
class RotateTurret : public Component {
public:
    // Level data
    Ref<PlayerMove> currentPlayerTarget;  // this frame's target, or none
    TemplateRef bossBullet;               // the shot
    Ref<Object> bulletSpawnPos;
    float fireRate = 0;  // seconds between shots

    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onTriggerEnd(Collider& other) override;

private:
    // State
    std::vector<Ref<PlayerMove>> _playerList;  // characters inside the range
    // Runs only while there is a target, so the first shot comes in the first frame with one.
    float fireCounter = 0;

    void GetPlayerTarget();
    void RotateTowardsPlayer();
    void InstantiateBullet();
};

}  // namespace dustup

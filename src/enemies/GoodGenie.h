#pragma once
#include <vector>

#include "enemies/EnemyMove.h"
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

// The genie that fights for the player: while standard enemies are inside its trigger area it
// faces them and fires homing shots at the first enemy it ever noted. It stays timeGenieOut
// seconds from its first frame.
class GoodGenie : public Component {
public:
    // Level data
    TemplateRef goodGenieBullet;  // the homing shot
    float fireRate = 0;           // seconds between shots
    float timeGenieOut = 0;       // seconds it stays, from its first frame
    // Enemies in the order they were noted; only the first is ever a target.
    std::vector<Ref<EnemyMove>> _enemymove;
    int maxList = 0;  // the list takes entries while the report count is below this

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;

private:
    // State
    float fireCounter = 0;        // counts down once per enemy report
    int list = 0;                 // enemy contact reports so far
    Ref<SpriteRenderer> sr;       // its own sprite, mirrored to face the enemy
    bool stayTimerBegun = false;  // the stay has begun to run out

    Routine GoodGenieOut();
};

}  // namespace dustup

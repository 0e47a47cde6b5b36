#pragma once
#include <vector>

#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// One step of the boss-room boss's action list: how long it lasts, whether the boss chases
// (or, hurt enough, flees) and how fast, and what it fires. Values only, no behaviour; each
// step sits on an object of its own so that level data can list the steps in order.
class BossAction : public Component {
public:
    float actionLength = 0;  // seconds
    bool shouldChasePlayer = false;
    float moveSpeed = 0;       // units per second; 0 stands still
    bool shouldShoot = false;  // volleys, or at low health spawn waves
    TemplateRef bulletToShoot;
    float timeBetweenShots = 0;                // seconds between volleys
    Ref<Object> rotateWheel;                   // turned at every volley; the shot points normally sit on it
    std::vector<Ref<Object>> shotPoints;       // a shot from each, turned like it, at every volley
    std::vector<TemplateRef> enemyObject;      // the kinds a spawn wave chooses from
    float timeBetweenEnemy = 0;                // seconds between spawn waves
    std::vector<Ref<Object>> enemyShotPoints;  // an enemy at each at every spawn wave
};

}  // namespace dustup

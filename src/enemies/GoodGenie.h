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
    TemplateRef goodGenieBullet;
    float fireRate = 0;  // seconds between shots

private:
    float fireCounter = 0;

public:
    float timeGenieOut = 0;
    // Enemies in the order they were noted; only the first is ever a target.
    std::vector<Ref<EnemyMove>> _enemymove;

private:
    int list = 0;  // enemy contact reports so far

public:
    int maxList = 0;  // the list takes entries while the report count is below this

private:
    Ref<SpriteRenderer> sr;
    bool stayTimerBegun = false;

public:
    void onStart() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;

private:
    Routine GoodGenieOut();
};

}  // namespace dustup

#pragma once
#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A barrel that catches fire at its first hit by any shot, player's or enemy's, and explodes
// once its hits are used up.
class OilBarrel : public Component {
public:
    float barrelHealth = 2;  // hits left
    TemplateRef fire;
    TemplateRef explosionEffect;
    float timeToDestroyExplosion = 0;
    TemplateRef smoke;
    float timeToDestroySmoke = 0;

private:
    bool barrelHit = false;  // the fire has been lit

public:
    void onTriggerBegin(Collider& other) override;

    void DestroyBarrel();

private:
    void CreateExplosion();
    void CreateSmoke();
};

}  // namespace dustup

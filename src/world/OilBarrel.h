#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A barrel that catches fire at its first hit by any shot, player's or enemy's, and explodes
// once its hits are used up.
class OilBarrel : public Component {
public:
    // Level data
    float barrelHealth = 2;  // hits left
    TemplateRef fire;        // shown from the first hit on
    TemplateRef explosionEffect;
    float timeToDestroyExplosion = 0;  // seconds the explosion stays
    TemplateRef smoke;                 // left by the explosion
    float timeToDestroySmoke = 0;      // seconds the smoke stays

    void onTriggerBegin(Collider& other) override;

    void DestroyBarrel();

private:
    // State
    bool barrelHit = false;  // the fire has been lit

    void CreateExplosion();
    void CreateSmoke();
};

}  // namespace dustup

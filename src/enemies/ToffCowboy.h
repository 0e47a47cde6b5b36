#pragma once
#include "enemies/Enemy.h"
#include "platform/base/Assets.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A cowboy who stands and throws bombs: it switches its animator's "isThrow" on while a living
// player is within range, and the throwing animation releases the bombs through the thrower
// on the same object. It bursts when it bumps into the player. Player shots reach it through
// EnemyDamage.
class ToffCowboy : public Enemy {
public:
    // Level data
    float rangeToThrow = 0;  // measured in the plane
    float playerHurt = 0;    // dealt once, when it bursts on the player
    TemplateRef deathPS;     // shown at death and when it bursts
    TemplateRef coin;        // dropped at death
    Ref<Animator> anim;      // has "isThrow"
    Ref<SpriteRenderer> sr;  // its visibility gates the throwing

    void onStart() override;
    void onFrame() override;
    void onCollisionBegin(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);
};

}  // namespace dustup

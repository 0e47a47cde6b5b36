#pragma once
#include "enemies/Enemy.h"
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A ground enemy that creeps toward its own left while the player is far, halts once the
// player is within rangeToStop, backs off the other way when the player comes closer still,
// and bursts when it bumps into the player. Player shots reach it through EnemyDamage.
class Crocodile : public Enemy {
public:
    // Level data
    float moveSpeed = 0;     // units per second; 0 once dead
    float rangeToStop = 0;   // it backs off below a 2.5th of this
    bool isMoving = false;   // drives the animator's "Walk"
    float playerHurt = 0;    // dealt once, when it bursts on the player
    TemplateRef deathPS;     // shown at death and when it bursts
    TemplateRef coin;        // dropped at death
    Ref<Animator> anim;      // has "Walk"
    Ref<SpriteRenderer> sr;  // its visibility gates the movement

    void onCreate() override;
    void onFrame() override;
    void onCollisionBegin(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);

private:
    Routine WalkRightCO();
};

}  // namespace dustup

#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widget.h"

namespace dustup {

// A ground enemy that creeps toward its own left while the player is far, halts once the
// player is within rangeToStop, backs off the other way when the player comes closer still,
// and bursts when it bumps into the player. Player shots reach it through EnemyDamage.
class Crocodile : public Component {
public:
    float moveSpeed = 0;
    float rangeToStop = 0;  // it backs off below a 2.5th of this
    bool isMoving = false;  // drives the animator's "Walk"
    float enemyHealth = 0;

private:
    float maxEnemyHealth = 0;  // the health bar's full mark

public:
    float playerHurt = 0;  // dealt once, when it bursts on the player
    TemplateRef enemyHurtPS;
    TemplateRef deathPS;  // shown at death and when it bursts
    Ref<Image> healthBar;
    TemplateRef coin;

private:
    bool isDead = false;  // death has been handled

public:
    Ref<Animator> anim;
    Ref<SpriteRenderer> sr;  // its visibility gates the movement

private:
    Ref<Rigidbody> rb;

public:
    void onCreate() override;
    void onFrame() override;
    void onCollisionBegin(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);

private:
    Routine WalkRightCO();
    void Burst();
};

}  // namespace dustup

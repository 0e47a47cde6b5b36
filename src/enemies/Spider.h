#pragma once
#include "enemies/Enemy.h"
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A plain chaser: runs straight at the player while it is within range, always faces it,
// bursts when it bumps into it, and when shot dead turns black, tips over and falls as the
// standard enemy does. Player shots reach it through EnemyDamage.
class Spider : public Enemy {
public:
    // Level data
    float moveSpeed = 0;               // units per second; 0 once dead
    Vec3 moveDirection{};              // in the plane; kept while the spider is off screen
    float rangeToChasePlayer = 0;      // chases below this distance
    float playerHurt = 0;              // dealt once, when it bursts on the player
    TemplateRef deathPS;               // shown when it bursts
    Ref<SpriteRenderer> rendererBody;  // its visibility gates the chase
    TemplateRef coin;                  // dropped at the first death
    Ref<Animator> anim;                // nothing the spider does uses it

    void onCreate() override;
    void onFrame() override;
    void onCollisionBegin(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);
};

}  // namespace dustup

#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widget.h"

namespace dustup {

// A plain chaser: runs straight at the player while it is within range, always faces it,
// bursts when it bumps into it, and when shot dead turns black, tips over and falls. Player
// shots reach it through EnemyDamage.
class Spider : public Component {
public:
    float moveSpeed = 0;
    Vec3 moveDirection{};  // in the plane; kept while the spider is off screen
    float rangeToChasePlayer = 0;
    float enemyHealth = 0;

private:
    float maxEnemyHealth = 0;  // the health bar's full mark

public:
    float playerHurt = 0;  // dealt once, when it bursts on the player
    TemplateRef enemyHurtPS;
    TemplateRef deathPS;               // shown when it bursts
    Ref<SpriteRenderer> rendererBody;  // its visibility gates the chase
    Ref<Image> healthBar;

private:
    bool isDead = false;  // the kill has been counted and the coin dropped

public:
    TemplateRef coin;
    Ref<Animator> anim;

private:
    Ref<Rigidbody> rb;

public:
    void onCreate() override;
    void onFrame() override;
    void onCollisionBegin(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);
};

}  // namespace dustup

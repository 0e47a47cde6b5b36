#pragma once
#include <vector>

#include "enemies/Enemy.h"
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Object.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The general-purpose foe. Level data switches on any mix of five behaviours: chase the
// player, run away from it, wander with pauses, walk a patrol route, shoot at it. Nothing
// runs while the body sprite is off screen. Everything that hurts it calls EnemyDamage.
// Its health, hurt effect and health bar are the shared ones of Enemy.
class EnemyMove : public Enemy {
public:
    static inline Ref<EnemyMove> instance;

    float moveSpeed = 0;
    bool shouldChasePlayer = false;
    float rangeToChasePlayer = 0;
    Vec3 moveDirection{};  // worked out anew in every visible frame
    bool shouldShoot = false;
    TemplateRef enemyBullet;
    Ref<Object> firePoint;  // shots appear here, turned like it
    float fireRate = 0;     // seconds between shots

private:
    float fireCounter = 0;

public:
    Ref<SpriteRenderer> rendererBody;  // its visibility gates all behaviour
    float shootRange = 0;
    bool shouldRunAway = false;
    float runAwayRange = 0;
    bool shouldWander = false;  // also switches on contact damage
    float wanderLength = 0;     // mean seconds of a wander leg
    float pauseLength = 0;      // mean seconds of a pause

private:
    float wanderCounter = 0;
    float pauseCounter = 0;
    Vec3 wanderDirection{};

public:
    float playerHurt = 1;  // damage per physics step of contact
    bool shouldPatrol = false;
    std::vector<Ref<Object>> patrolPoints;  // walked in order, looping

private:
    int currentPatrolPoint = 0;

public:
    TemplateRef coin;
    Ref<Animator> anim;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onCollisionStay(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);

private:
    void Wander();
    void Patrol();
};

}  // namespace dustup

#pragma once
#include <vector>

#include "enemies/Enemy.h"
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/InstanceSlot.h"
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
    static inline InstanceSlot<EnemyMove> instance;

    // Level data
    float moveSpeed = 0;  // units per second; 0 once dead
    bool shouldChasePlayer = false;
    float rangeToChasePlayer = 0;      // chases below this distance
    Vec3 moveDirection{};              // worked out anew in every visible frame
    bool shouldShoot = false;          // cleared at death
    TemplateRef enemyBullet;           // carries EnemyBullet
    Ref<Object> firePoint;             // shots appear here, turned like it
    float fireRate = 0;                // seconds between shots
    Ref<SpriteRenderer> rendererBody;  // its visibility gates all behaviour
    float shootRange = 0;              // shoots below this distance
    bool shouldRunAway = false;
    float runAwayRange = 0;     // flees below this distance
    bool shouldWander = false;  // also switches on contact damage
    float wanderLength = 0;     // mean seconds of a wander leg
    float pauseLength = 0;      // mean seconds of a pause
    float playerHurt = 1;       // damage per physics step of contact
    bool shouldPatrol = false;
    std::vector<Ref<Object>> patrolPoints;  // walked in order, looping
    TemplateRef coin;                       // dropped at the first death
    Ref<Animator> anim;                     // has "isWalking"

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onCollisionStay(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);

private:
    // State
    float fireCounter = 0;       // counts down to the next shot while the player is in range
    float wanderCounter = 0;     // time left in the wander leg
    float pauseCounter = 0;      // time left in the pause
    Vec3 wanderDirection{};      // of the current leg
    int currentPatrolPoint = 0;  // index of the point being walked to

    void wander();
    void patrol();
};

}  // namespace dustup

#pragma once
#include <vector>

#include "bosses/BossActionCrocodile.h"
#include "enemies/Enemy.h"
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Object.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// The crocodile boss keeps the character at a distance along its own x axis: it walks forward
// (local -x) while the character is far, holds at a middle distance and backs away when the
// character comes close. Its looping actions say what its throwing animation throws, which
// BossCrocodileEvent reads from throwCowboy and throwBubble. Its death shows the level-clear
// panel. Its health, hurt effect and health bar are the shared ones of Enemy.
class BossCrocodile : public Enemy {
public:
    // Level data
    bool isMoving = false;  // drives the animator's "Walk"
    float moveSpeed = 0;    // units per second; 0 once dead
    // Stops walking at this distance from the character; backs away at a 2.5th of it.
    float rangeToStop = 0;
    TemplateRef deathPS;                            // the burst at death
    float reduceLives = 0;                          // damage while touching the character
    Ref<Animator> anim;                             // has "Walk"
    Ref<SpriteRenderer> sr;                         // movement and the throw flags wait for this to be seen
    std::vector<Ref<BossActionCrocodile>> actions;  // run in order and looped; at least one
    int currentAction = 0;                          // index into actions
    float actionCounter = 0;                        // seconds left in the running action
    bool throwCowboy = false;                       // the running action's shouldThrow, as last copied while seen
    bool throwBubble = false;                       // the running action's shouldBubble, as last copied while seen
    Ref<Object> levelClearPanel;                    // hidden until the boss dies

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onCollisionStay(const Collision& collision) override;

    void EnemyDamage(float enemyDamage);

private:
    // State
    bool deathRoutine = false;  // the action timer runs only while this is false

    Routine WalkRightCO();
};

}  // namespace dustup

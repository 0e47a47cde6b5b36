#pragma once
#include <vector>

#include "bosses/BossAction.h"
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Object.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The boss-room boss: loops through its timed actions, chasing and firing volleys from a
// turning wheel of shot points. From half health down it flees instead of chasing, from 30 %
// down its firing actions spawn enemies instead. Its death switches the level exit on.
class BossController : public Component {
public:
    static inline InstanceSlot<BossController> instance;

    // Level data
    std::vector<Ref<BossAction>> actions;  // run in order and looped; at least one
    float currentHealth = 0;               // the level data's value is the starting health
    Ref<Image> healthBar;                  // filled to currentHealth / maxHealth
    TemplateRef deathEffect;               // left where it dies
    Ref<Object> levelExit;                 // switched off until the boss dies
    float damageToPlayer = 0;              // per physics step of contact
    float rotateSpeed = 0;                 // degrees the wheel turns at each volley
    Ref<SpriteRenderer> rendererBody;      // the boss acts only while this is seen

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onCollisionStay(const Collision& collision) override;

    void BossRoomHealth(float damage);

private:
    // State
    int currentAction = 0;    // index into actions
    float actionCounter = 0;  // seconds left in the running action
    Ref<Rigidbody> rb;
    Vec3 moveDirection{};  // toward the character, or away from it at low health
    // The two countdowns keep running across actions, in shooting frames only.
    float shotCounter = 0;        // counts down to the next volley
    float enemySpawnCounter = 0;  // counts down to the next spawn wave
    float maxHealth = 0;          // the starting health: the bar's full mark and the base of the health shares
};

}  // namespace dustup

#pragma once
#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widget.h"

namespace dustup {

// What the kinds whose damage intake is EnemyDamage share (the standard enemy, the spider, the
// crocodile, the cowboy and the crocodile boss): health shown on a bar, a hurt effect at every hit,
// and the steps their deaths are made of. Each kind's EnemyDamage spells out its own death from
// these steps, so that every kill is credited, every coin dropped and every cue started one way.
class Enemy : public Component {
public:
    // Level data, registered by each kind among its own fields
    float enemyHealth = 0;    // the level data's value is the starting health
    TemplateRef enemyHurtPS;  // shown at every hit
    Ref<Image> healthBar;     // filled to enemyHealth / maxEnemyHealth

protected:
    // State
    float maxEnemyHealth = 0;  // the health bar's full mark; each kind copies it from enemyHealth
    bool isDead = false;       // each kind says what it marks
    Ref<Rigidbody> rb;         // its own body, looked up by each kind that moves it

    // Takes `enemyDamage` off the health, leaves the hurt effect here and sets the bar (which
    // clamps). Returns whether the health is gone.
    bool takeHit(float enemyDamage);

    // Adds one to the level's kill count and drops `coin` here.
    void creditKill(const TemplateRef& coin);

    // Leaves `effect` here at twice its size, gone a second later.
    void playBurst(const TemplateRef& effect);

    // The standard enemy's death, which the spider shares: the body turns black, tips over to
    // -90° and falls under a gravity scale of 25, the kill is credited and the coin dropped once,
    // the enemy-death cue starts and the object goes 1.25 s later. Every lethal hit repeats it.
    void fallDead(SpriteRenderer& body, const TemplateRef& coin);

    // The crocodile's death, which the cowboy shares: the burst, the kill credit and the coin,
    // the enemy-death cue, and the object gone 0.5 s later. Run once: the kind marks isDead.
    void burstDead(const TemplateRef& burst, const TemplateRef& coin);

    // Bumping into the character: hurts it by `playerHurt`, starts the enemy-death cue, shows
    // the burst and goes 0.2 s later. No kill, no coin, and isDead stays clear, so a shot in
    // those 0.2 s may still kill it and credit the kill.
    void burstOnPlayer(float playerHurt, const TemplateRef& burst);
};

}  // namespace dustup

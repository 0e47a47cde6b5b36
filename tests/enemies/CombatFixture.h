#pragma once
// A small level for combat tests: the two registries with their cues, a camera at the origin
// and a character standing there, plus builders for standard enemies, shots and targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/Crocodile.h"
#include "enemies/EnemyMove.h"
#include "enemies/Spider.h"
#include "enemies/ToffCowboy.h"
#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/BulletMove.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"
#include "support/Harness.h"

namespace dustup::test {

class CombatFixture : public ::testing::Test {
protected:
    CombatFixture();

    // A one-unit square sprite, so that renderers have bounds and can be seen.
    static SpriteRef squareSprite();
    // A template of a bare object with that name; its copies are counted with count().
    std::shared_ptr<Template> marker(const std::string& name);
    // Live top-level objects with that name.
    int count(const std::string& name) const;
    // A collider with a tag and nothing else (walls, untagged things, boss-like targets).
    Object& target(const std::string& name, const std::string& tag, Vec3 at, bool trigger = false);

    // A standard enemy at `at`, created, not yet started: set its level data before the first
    // frame. Its hurt effect, coin and shot are markers named "EnemyHurt", "Coin", "EnemyShot".
    EnemyMove& enemy(Vec3 at, float health = 3);
    // The other ground kinds, built the same way (tags "Spider", "Crocodile", "ToffCowboy"):
    // created, not yet started, without gravity. Their burst effect is the marker "Burst".
    Spider& spider(Vec3 at, float health = 3);
    Crocodile& crocodile(Vec3 at, float health = 3);
    ToffCowboy& cowboy(Vec3 at, float health = 3);
    // A player shot template, heading along its own right axis.
    std::shared_ptr<Template> playerShotTemplate(float speed, float damage);
    Ref<Object> fireShot(Vec3 at, float degrees = 0, float speed = 0, float damage = 1);

    int plays(Ref<AudioSource> AudioManager::*cue) const { return ((*AudioManager::instance).*cue)->playCount(); }
    void placePlayer(Vec3 at) { player->transform.setPosition(at); }

    // A body, a solid one-unit box, a seen sprite, an animator and a health bar.
    Object& groundEnemy(const std::string& name, Vec3 at);

    Harness h;
    Camera* camera = nullptr;
    Object* player = nullptr;
    std::shared_ptr<Template> enemyHurt, coin, enemyShot, impact, burst;
};

}  // namespace dustup::test

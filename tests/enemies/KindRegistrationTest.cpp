/*
 * Checks, for the combat kinds in one hand-written table, that the field and operation names each
 * kind registers are exactly the names expected of it. The test walks the table, gathers the names
 * from the kind's registration and compares whole lists, so a missing, extra, renamed or reordered
 * name fails. It works on the registrations alone: no world is opened and no object is made. When
 * a kind gains or loses a registered field, its row has to change in the same step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/Level1Boss.h"
#include "enemies/BadGenie.h"
#include "enemies/BadGenieBullet.h"
#include "enemies/Circle.h"
#include "enemies/Crocodile.h"
#include "enemies/CrocodileEvent.h"
#include "enemies/Eater.h"
#include "enemies/EaterCaterpillar.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyMove.h"
#include "enemies/GenieOut.h"
#include "enemies/GoodGenie.h"
#include "enemies/GoodGenieBullet.h"
#include "enemies/Sheriff.h"
#include "enemies/SheriffSpider.h"
#include "enemies/Spider.h"
#include "enemies/ToffBomb.h"
#include "enemies/ToffCowboy.h"
#include "platform/core/Kind.h"
#include "player/BulletMove.h"

namespace dustup::test {
namespace {

// One row of the table. The kind is only pointed at, and the lists are vectors rather than sets,
// so that order counts as well as content.
struct Registered {
    const Kind* kind;
    std::vector<std::string> fields;  // level data, in declaration order
    // In the order in which the kind's operations are iterated: for CrocodileEvent, "Delay" comes
    // before "ThrowBomb". Most rows leave this empty, which asserts that the kind registers no
    // operation at all.
    std::vector<std::string> operations;
};

// A public field missing here would be silently dropped from scenes and templates.
TEST(CombatKinds, RegisterEveryPublicFieldAndOperation) {
    // The two sheriffs share their fields and their order.
    const std::vector<std::string> kSheriffFields = {"enemy",         "spawnPoint", "sheriffBody",
                                                     "spawnInterval", "maxEnemies", "maxSheriffHealth",
                                                     "explosionFX",   "haltTime",   "healthBar"};
    // Names are matched letter for letter, so spellings such as "throwDiretion", "spwnPos" and
    // "_enemymove" have to stay as the registration has them.
    const Registered kinds[] = {
        {Kind::of<EnemyMove>(),
         {"moveSpeed",
          "shouldChasePlayer",
          "rangeToChasePlayer",
          "moveDirection",
          "enemyHealth",
          "enemyHurtPS",
          "shouldShoot",
          "enemyBullet",
          "firePoint",
          "fireRate",
          "rendererBody",
          "shootRange",
          "shouldRunAway",
          "runAwayRange",
          "shouldWander",
          "wanderLength",
          "pauseLength",
          "playerHurt",
          "shouldPatrol",
          "patrolPoints",
          "coin",
          "healthBar",
          "anim"},
         {}},
        {Kind::of<EnemyBullet>(), {"speed", "bulletPS"}, {}},
        {Kind::of<Crocodile>(),
         {"moveSpeed", "rangeToStop", "isMoving", "enemyHealth", "playerHurt", "enemyHurtPS", "deathPS", "healthBar",
          "coin", "anim", "sr"},
         {}},
        {Kind::of<CrocodileEvent>(),
         {"isBubble", "delay", "tofBomb", "spwnPos", "throwDirectionX", "throwDirectionY", "torque", "speed",
          "minDistance"},
         {"Delay", "ThrowBomb"}},
        {Kind::of<ToffBomb>(), {"throwDiretion", "torque", "speed", "wallPS", "reduceLives"}, {}},
        {Kind::of<Spider>(),
         {"moveSpeed", "moveDirection", "rangeToChasePlayer", "enemyHealth", "playerHurt", "enemyHurtPS", "deathPS",
          "rendererBody", "healthBar", "coin", "anim"},
         {}},
        {Kind::of<ToffCowboy>(),
         {"rangeToThrow", "enemyHealth", "playerHurt", "enemyHurtPS", "deathPS", "healthBar", "coin", "anim", "sr"},
         {}},
        {Kind::of<Sheriff>(), kSheriffFields, {}},
        {Kind::of<SheriffSpider>(), kSheriffFields, {}},
        {Kind::of<GenieOut>(), {"goodGenie", "badGenie"}, {}},
        {Kind::of<GoodGenie>(), {"goodGenieBullet", "fireRate", "timeGenieOut", "_enemymove", "maxList"}, {}},
        {Kind::of<BadGenie>(), {"badGenieBullet", "fireRate", "shootRange", "timeGenieOut"}, {}},
        {Kind::of<GoodGenieBullet>(), {"bulletSpeed", "bulletParticleSystem", "damage"}, {}},
        {Kind::of<BadGenieBullet>(), {"bulletSpeed", "damage", "bulletParticleSystem"}, {}},
        {Kind::of<BulletMove>(), {"bulletSpeed", "damage", "bulletParticleSystem"}, {}},
        {Kind::of<Level1Boss>(),
         {"bossHealth", "healthBar", "enemyHurtPS", "caterpillar", "caterpillarSpawnPos", "spawnRate", "shouldMove"},
         {"SpawnCaterpillar"}},
        {Kind::of<Eater>(),
         {"spriteRenderer", "startPos", "targetPos", "moveSpeed", "eaterHealth", "damage", "eaterHurtPS"},
         {}},
        {Kind::of<EaterCaterpillar>(), {"instantiateCater", "caterpillar"}, {}},
        {Kind::of<Circle>(), {"rotateSpeed", "moveSpeed", "patrolPoints", "circleHealth", "damagePlayer"}, {}},
    };
    for (const Registered& r : kinds) {
        // Fatal, because the loops below read through the pointer; a null kind ends the test here
        // and the rows after it are not checked.
        ASSERT_NE(r.kind, nullptr);
        std::vector<std::string> fields, operations;
        for (const FieldInfo& f : r.kind->fields) fields.push_back(f.name);
        for (const auto& [name, op] : r.kind->operations) operations.push_back(name);
        // Not fatal, so one run reports each kind that differs. The kind's name is added because
        // the two lists alone would not tell which row failed.
        EXPECT_EQ(fields, r.fields) << r.kind->name;
        EXPECT_EQ(operations, r.operations) << r.kind->name;
    }
}

}  // namespace
}  // namespace dustup::test

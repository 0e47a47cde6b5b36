/*
 * Checks the registered Kind of each boss component against a table of expected field and
 * operation names. A loop copies the names out of each Kind and compares them with order included,
 * so an added, removed or moved field fails until the table follows. A second test looks only at
 * the instance slot of BossController.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/BlowBubble.h"
#include "bosses/BossAction.h"
#include "bosses/BossActionCrocodile.h"
#include "bosses/BossController.h"
#include "bosses/BossCrocodile.h"
#include "bosses/BossCrocodileEvent.h"
#include "bosses/BulletBossRoom.h"
#include "bosses/CowboySpin.h"
#include "bosses/RotateTurret.h"
#include "platform/core/Kind.h"

namespace dustup::test {
namespace {

struct Registered {
    const Kind* kind;
    std::vector<std::string> fields;  // level data, in declaration order
    std::vector<std::string> operations;
};

// A public field missing here would be silently dropped from scenes and templates.
TEST(BossKinds, RegisterEveryPublicFieldAndOperation) {
    // Names are compared as exact strings, so they are spelled here just as the kinds register
    // them. Empty braces for operations state that the kind must have none.
    const Registered kinds[] = {
        {Kind::of<BossAction>(),
         {"actionLength", "shouldChasePlayer", "moveSpeed", "shouldShoot", "bulletToShoot", "timeBetweenShots",
          "rotateWheel", "shotPoints", "enemyObject", "timeBetweenEnemy", "enemyShotPoints"},
         {}},
        {Kind::of<BossController>(),
         {"actions", "currentHealth", "healthBar", "deathEffect", "levelExit", "damageToPlayer", "rotateSpeed",
          "rendererBody"},
         {}},
        {Kind::of<BulletBossRoom>(), {"speed", "bulletParticleSystem"}, {}},
        {Kind::of<RotateTurret>(), {"currentPlayerTarget", "bossBullet", "bulletSpawnPos", "fireRate"}, {}},
        {Kind::of<BossActionCrocodile>(), {"actionLength", "shouldThrow", "shouldBubble"}, {}},
        {Kind::of<BossCrocodile>(),
         {"isMoving", "moveSpeed", "rangeToStop", "enemyHealth", "enemyHurtPS", "deathPS", "healthBar", "reduceLives",
          "anim", "sr", "actions", "currentAction", "actionCounter", "throwCowboy", "throwBubble", "levelClearPanel"},
         {}},
        {Kind::of<BossCrocodileEvent>(),
         {"delayCowboy", "delayBubble", "cowboy", "bubble", "spwnPos", "throwDirectionX", "throwDirectionY", "torque",
          "speed", "bossCroc"},
         {"DelayBetween", "ThrowCowboy"}},
        {Kind::of<CowboySpin>(), {"throwDiretion", "torque", "speed", "cowboy", "fxDeath", "cowboyLife"}, {}},
        {Kind::of<BlowBubble>(),
         {"moveDirection", "bulletSpeed", "speedIncrease", "fxEnemyDeath", "reduceLives"},
         {"BombDestroy"}},
    };
    for (const Registered& r : kinds) {
        // ASSERT leaves the test before a null kind is dereferenced below. The EXPECT checks
        // further down let the loop go on, so one run reports every mismatched kind.
        ASSERT_NE(r.kind, nullptr);
        std::vector<std::string> fields, operations;
        for (const FieldInfo& f : r.kind->fields) fields.push_back(f.name);
        // Names come in the iteration order of operations, so the expected list must follow that
        // order too.
        for (const auto& [name, op] : r.kind->operations) operations.push_back(name);
        EXPECT_EQ(fields, r.fields) << r.kind->name;
        EXPECT_EQ(operations, r.operations) << r.kind->name;
    }
}

TEST(BossKinds, TheBossRoomBossSlotIsObservable) {
    EXPECT_TRUE(static_cast<bool>(Kind::of<BossController>()->instance));
}

}  // namespace
}  // namespace dustup::test

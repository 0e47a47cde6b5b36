/*
 * Loads one scene from JSON text and checks that both bosses come out with their action lists in
 * the order written and with references to other objects and templates filled in. The text goes
 * through LevelLoader to a staged scene, buildScene puts that into the harness world, and the
 * checks then find objects by slash-separated path. No frame is run, so the values seen are not
 * changed by frame updates.
 */
#include <gtest/gtest.h>

#include "bosses/BossController.h"
#include "bosses/BossCrocodile.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "support/Harness.h"

namespace dustup::test {
namespace {

// The action lists are given as steps on child objects, listed in order by the boss.
const char* const kBossRoom = R"({
  "objects": [
    {"name": "Boss", "tag": "BossRoom", "position": [4, 0],
     "components": [
       {"kind": "BossController", "fields": {"currentHealth": 40, "rotateSpeed": 15,
          "actions": [{"object": "Boss/Volley", "kind": "BossAction"}, "Boss/Chase"]}}],
     "children": [
       {"name": "Wheel", "children": [{"name": "East", "position": [1, 0]}, {"name": "West", "position": [-1, 0]}]},
       {"name": "Chase", "components": [{"kind": "BossAction", "fields": {
          "actionLength": 3, "shouldChasePlayer": true, "moveSpeed": 2}}]},
       {"name": "Volley", "components": [{"kind": "BossAction", "fields": {
          "actionLength": 2, "shouldShoot": true, "bulletToShoot": "templates/enemy_shot.json",
          "timeBetweenShots": 0.25, "rotateWheel": "Boss/Wheel", "shotPoints": ["Boss/Wheel/East", "Boss/Wheel/West"],
          "enemyObject": ["templates/enemy.json", "templates/caterpillar.json"], "timeBetweenEnemy": 2,
          "enemyShotPoints": ["Boss/Wheel/East"]}}]}
     ]},
    {"name": "Crocodile", "tag": "BossCrocodile",
     "components": [{"kind": "BossCrocodile", "fields": {"rangeToStop": 6, "currentAction": 1,
        "actions": ["Crocodile/Cowboys", "Crocodile/Bubbles"]}}],
     "children": [
       {"name": "Cowboys", "components": [{"kind": "BossActionCrocodile", "fields": {"actionLength": 4, "shouldThrow": true}}]},
       {"name": "Bubbles", "components": [{"kind": "BossActionCrocodile", "fields": {"actionLength": 3, "shouldBubble": true}}]}
     ]}
  ]
})";

// Volley is named first in actions although Chase comes first among the children, so the order can
// only come from the list. The two entries also use both reference forms: an object with a kind,
// and a bare path.
TEST(BossLevelData, ActionListsLoadInTheirListedOrder) {
    AssetStore assets{DUSTUP_CONTENT_DIR};
    LevelLoader levels{assets};
    std::vector<LevelProblem> problems;
    StagedSceneRef scene = levels.sceneFromText(kBossRoom, "boss.json", problems);
    // On failure the first recorded problem becomes the message; the empty check keeps front()
    // from being called on an empty vector.
    ASSERT_TRUE(scene) << (problems.empty() ? "" : problems.front().text());
    Harness h;
    buildScene(*scene, h.world());

    auto boss = h.world().find("Boss")->getComponent<BossController>();
    ASSERT_EQ(boss->actions.size(), 2u);
    const BossAction& volley = *boss->actions[0];
    // Comparing addresses shows that the action is the component sitting on the child object
    // itself, not a copy of it.
    EXPECT_EQ(&volley.object(), h.world().find("Boss/Volley"));
    EXPECT_FLOAT_EQ(volley.timeBetweenShots, 0.25f);
    EXPECT_EQ(volley.rotateWheel.get(), h.world().find("Boss/Wheel"));
    ASSERT_EQ(volley.shotPoints.size(), 2u);
    EXPECT_EQ(volley.shotPoints[1].get(), h.world().find("Boss/Wheel/West"));
    ASSERT_EQ(volley.enemyObject.size(), 2u);
    EXPECT_TRUE(volley.bulletToShoot);
    EXPECT_TRUE(boss->actions[1]->shouldChasePlayer);
    // The instance must already be set once the scene is built, without waiting for a frame.
    EXPECT_EQ(BossController::instance.get(), boss.get());

    auto crocodile = h.world().find("Crocodile")->getComponent<BossCrocodile>();
    ASSERT_EQ(crocodile->actions.size(), 2u);
    EXPECT_TRUE(crocodile->actions[0]->shouldThrow);
    EXPECT_TRUE(crocodile->actions[1]->shouldBubble);
    EXPECT_EQ(crocodile->currentAction, 1);
}

}  // namespace
}  // namespace dustup::test

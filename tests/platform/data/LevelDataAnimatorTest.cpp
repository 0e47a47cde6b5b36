/*
 * Loads a one-object scene from text, builds it into a harness world and steps it in 0.02 s
 * frames, so that each check can say how far a clip must have run. Walker does the loading and
 * hands out the animator, the sprite renderer and the counter that clip events raise. The tests
 * set a bool, advance frames, then compare state, sprite and count. The last test stops at loading
 * and compares the one message that each bad controller gives.
 */
#include <gtest/gtest.h>

#include "game/CurrencyManager.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// A walker: Idle shows frame 0; Walk runs frames 1 and 2 at 10 per second and, each time it
// reaches frame 2, counts a kill on the object's purse (standing in for a throw or a step).
const char* const kWalker = R"({
  "objects": [{
    "name": "Walker",
    "components": [
      {"kind": "SpriteRenderer"},
      {"kind": "CurrencyManager"},
      {"kind": "Animator", "fields": {"controller": {
        "entry": "Idle",
        "states": [
          {"name": "Idle", "frames": ["sprites/good.sprite:0"]},
          {"name": "Walk", "frames": ["sprites/good.sprite:1", "sprites/good.sprite:2"], "frameRate": 10,
           "events": [{"frame": 1, "operation": "EnemiesKilled"}]}
        ],
        "transitions": [
          {"from": "Idle", "to": "Walk", "when": "isWalking", "is": true},
          {"from": "any", "to": "Idle", "when": "isWalking", "is": false}
        ]
      }}}
    ]
  }]
})";

// The loader is built from the asset store, so assets has to stay declared before levels. The
// three raw pointers own nothing: the objects belong to h's world and the pointers last no longer
// than it.
struct Walker {
    AssetStore assets{DUSTUP_CONTENT_DIR};
    LevelLoader levels{assets};
    test::Harness h;
    Animator* anim = nullptr;
    SpriteRenderer* body = nullptr;
    CurrencyManager* purse = nullptr;

    Walker() {
        std::vector<LevelProblem> problems;
        StagedSceneRef scene = levels.sceneFromText(kWalker, "walker.json", problems);
        // EXPECT rather than ASSERT, since a fatal assertion returns and cannot be used in a
        // constructor. The streamed text is evaluated only on failure, so front() is not called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        buildScene(*scene, h.world());
        Object& o = *h.world().find("Walker");
        anim = o.getComponent<Animator>().get();
        body = o.getComponent<SpriteRenderer>().get();
        purse = o.getComponent<CurrencyManager>().get();
    }
    // Looks the frame up in the same store that the scene was loaded from and gives its path for
    // comparison. The result is used unchecked, so frame must be one the file has; the tests ask
    // for 0 to 2.
    std::string sprite(int frame) {
        std::string e;
        return assets.sprite("sprites/good.sprite:" + std::to_string(frame), e)->path;
    }
};

}  // namespace

TEST(LevelDataAnimator, StatesFollowBoolParametersSwitchSpritesAndFireEvents) {
    Walker w;
    w.h.frames(1);
    EXPECT_EQ(w.anim->stateName(), "Idle");
    EXPECT_EQ(w.body->sprite->path, w.sprite(0));

    w.anim->setBool("isWalking", true);
    w.h.frames(1);  // enters Walk at its first frame
    EXPECT_EQ(w.anim->stateName(), "Walk");
    EXPECT_EQ(w.body->sprite->path, w.sprite(1));
    EXPECT_EQ(w.purse->enemiesKilled, 0);

    // 0.02 s frames at 10 frames per second: the clip's second frame comes after 0.1 s.
    w.h.frames(5);
    EXPECT_EQ(w.body->sprite->path, w.sprite(2));
    EXPECT_EQ(w.purse->enemiesKilled, 1);
    // Ten frames are 0.2 s, two clip frames: back to sprite 1, then on to sprite 2, which fires
    // the event a second time.
    w.h.frames(10);  // looped once more through frame 2
    EXPECT_EQ(w.purse->enemiesKilled, 2);

    // Switched off, the animator freezes; nothing fires.
    w.anim->setEnabled(false);
    // Twenty frames are 0.4 s, two whole loops, so an animator still running would bring the count
    // to 4.
    std::string frozen = w.body->sprite->path;
    w.h.frames(20);
    EXPECT_EQ(w.body->sprite->path, frozen);
    EXPECT_EQ(w.purse->enemiesKilled, 2);

    w.anim->setEnabled(true);
    w.anim->setBool("isWalking", false);
    w.h.frames(1);
    EXPECT_EQ(w.anim->stateName(), "Idle");
    EXPECT_EQ(w.body->sprite->path, w.sprite(0));
}

TEST(LevelDataAnimator, GamePausedHoldsTheClip) {
    Walker w;
    w.anim->setBool("isWalking", true);
    w.h.frames(2);
    w.h.time().setTimeScale(0);
    // Fifty frames would be 1 s of unscaled time, ten clip frames and five events. The two frames
    // before the pause are too short to leave sprite 1, which needs 0.1 s.
    w.h.frames(50);
    EXPECT_EQ(w.body->sprite->path, w.sprite(1)) << "animation runs on scaled time";
    EXPECT_EQ(w.purse->enemiesKilled, 0);
}

TEST(LevelDataAnimator, ControllerProblemsAreReported) {
    struct Case {
        const char* controller;
        const char* message;
    };
    // Each controller has a single mistake. Event frames count from 0, so a clip of one frame has
    // only frame 0 and an event at frame 1 is out of range.
    const Case cases[] = {
        {R"({"states": []})", "a controller needs a list of states"},
        {R"({"states": [{"name": "A"}]})", "state 'A' has no frames"},
        {R"({"states": [{"name": "A", "frames": ["sprites/good.sprite:9"]}]})",
         "state 'A': sprite 'sprites/good.sprite' has no frame 9"},
        {R"({"states": [{"name": "A", "frames": ["sprites/good.sprite"], "events": [{"frame": 1, "operation": "EnemiesKilled"}]}]})",
         "state 'A': an event at frame 1 of a clip of 1 frames"},
        {R"({"states": [{"name": "A", "frames": ["sprites/good.sprite"]}], "transitions": [{"from": "A", "to": "B", "when": "x"}]})",
         "a transition to an unknown state 'B'"},
        {R"({"entry": "B", "states": [{"name": "A", "frames": ["sprites/good.sprite"]}]})",
         "entry must name one of the states"},
    };
    for (const Case& c : cases) {
        AssetStore assets(DUSTUP_CONTENT_DIR);
        LevelLoader levels(assets);
        std::vector<LevelProblem> problems;
        // The line break inside the literal puts the Animator on the second line, which is where
        // the expected "w.json:2" comes from. The CurrencyManager gives the event's operation a
        // component to run on.
        std::string text = std::string(R"({"objects": [{"name": "W", "components": [{"kind": "CurrencyManager"},
            {"kind": "Animator", "fields": {"controller": )") +
                           c.controller + "}}]}]}";
        EXPECT_FALSE(levels.sceneFromText(text, "w.json", problems));
        ASSERT_EQ(problems.size(), 1u) << c.controller;
        EXPECT_EQ(problems[0].text(), std::string("w.json:2: W: Animator.controller: ") + c.message);
    }
}

/*
 * Runs the crocodile boss, the object whose animation throws, the thrown cowboy and the bubble in
 * a small simulated world, frame by frame, and compares what they did with numbers worked out by
 * hand. The fixtures build objects or templates in their constructors, and the tests then create
 * or spawn them, so whatever a test changes before that belongs to the starting state. The
 * thrower's fixture extends the boss's because the thrower reads the boss's flags; the cowboy and
 * the bubble need only CombatFixture. The numbers rest on frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "bosses/BlowBubble.h"
#include "bosses/BossCrocodile.h"
#include "bosses/BossCrocodileEvent.h"
#include "bosses/CowboySpin.h"
#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

// The crocodile boss east of the character at the origin, facing it (its local -x points west),
// with rangeToStop 4: it walks while farther than 4, holds down to 1.6 and backs away closer.
class CrocodileBossTest : public CombatFixture {
protected:
    // Builds the boss without creating it, so that a test can still move it, turn it or add
    // actions before start(). The panel is created here already, switched off, for the death to
    // switch on.
    CrocodileBossTest() {
        bossObject = &h.object("CrocodileBoss", "BossCrocodile", nullptr);
        bossObject->transform.setPosition({6, 0, 0});
        auto& body = bossObject->addComponent<Rigidbody>();
        // With no gravity and no rotation the boss moves only by its own steps, by a velocity a
        // test sets or by contacts, so positions can be compared to five decimals.
        body.gravityScale = 0;
        body.freezeRotation = true;
        bossObject->addComponent<BoxCollider>();
        auto& look = bossObject->addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        boss = &bossObject->addComponent<BossCrocodile>();
        boss->moveSpeed = 1;
        boss->rangeToStop = 4;
        boss->enemyHealth = 10;
        boss->enemyHurtPS = marker("CrocodileHurt");
        boss->deathPS = marker("CrocodileDeath");
        boss->healthBar = bossObject->addComponent<Image>().self<Image>();
        boss->reduceLives = 2;
        boss->anim = bossObject->addComponent<Animator>().self<Animator>();
        boss->sr = look.self<SpriteRenderer>();

        panel = &h.object("LevelClearPanel");
        panel->setActive(false);
        h.create(*panel);
        boss->levelClearPanel = panel->ref();
    }

    // The order of the calls is the order in which the boss works through its actions, and
    // currentAction is an index into that list.
    void action(float length, bool cowboys, bool bubbles) {
        Object& o = h.object("Action", bossObject);
        auto& a = o.addComponent<BossActionCrocodile>();
        a.actionLength = length;
        a.shouldThrow = cowboys;
        a.shouldBubble = bubbles;
        boss->actions.push_back(a.self<BossActionCrocodile>());
    }
    // Creates the boss and runs the frame in which its sprite is first seen.
    void start() {
        // A test that does not care about actions gets a single one of 100 s with both flags off,
        // long enough that no switch happens while it runs.
        if (boss->actions.empty()) action(100, false, false);
        h.create(*bossObject);
        h.frames(1);
    }
    float x() const { return bossObject->transform.position().x; }
    // Disables only the PlayerMove component. The character's object stays in the world, so it can
    // still be touched and hurt.
    void playerAbsent() { PlayerMove::instance->setEnabled(false); }

    Object* bossObject = nullptr;
    BossCrocodile* boss = nullptr;
    Object* panel = nullptr;
};

TEST_F(CrocodileBossTest, KeepsTheCharacterAtADistance) {
    start();
    struct Case {
        float distance;
        float step;  // along x in one frame
        bool moving;
    };
    // Farther than rangeToStop it walks; at it and down to a 2.5th of it it holds; at that
    // and closer it backs away.
    const Case cases[] = {{5, -0.02f, true}, {4.01f, -0.02f, true}, {4, 0, false},
                          {1.61f, 0, false}, {1.6f, 0.02f, true},   {1, 0.02f, true}};
    // The character stands at the origin, so x is the distance. Placing the boss anew for each
    // case keeps earlier steps from adding up. A step is moveSpeed 1 times 0.02 s.
    for (const Case& c : cases) {
        bossObject->transform.setPosition({c.distance, 0, 0});
        h.frames(1);
        EXPECT_NEAR(x() - c.distance, c.step, 1e-5f) << c.distance;
        EXPECT_EQ(boss->isMoving, c.moving) << c.distance;
        // The animator gets the value isMoving had after the frame before. From 4.01 the first
        // step leads to 3.99, where the second frame already holds, yet "Walk" must still be true
        // at its end.
        h.frames(1);
        EXPECT_EQ(boss->anim->getBool("Walk"), c.moving) << "the animator follows isMoving";
    }
}

TEST_F(CrocodileBossTest, HoldingStopsTheBody) {
    start();
    // The velocity comes from outside the boss's own walking. At distance 3, between 1.6 and 4,
    // the boss holds, and holding has to clear both components.
    bossObject->getComponent<Rigidbody>()->setVelocity({3, 1, 0});
    bossObject->transform.setPosition({3, 0, 0});
    h.frames(1);
    EXPECT_NEAR(bossObject->getComponent<Rigidbody>()->velocity().x, 0, 1e-5f);
    EXPECT_NEAR(bossObject->getComponent<Rigidbody>()->velocity().y, 0, 1e-5f);
}

TEST_F(CrocodileBossTest, WalksAlongItsOwnFacing) {
    bossObject->transform.setPosition({-6, 0, 0});
    bossObject->transform.setRotation(Quat::aboutZ(180));  // west of the character, facing east
    start();
    const float before = x();
    // Turned by 180 degrees, the local -x points east. Ten steps of 0.02 give 0.2, and at a
    // distance of 5.8 the boss is still beyond rangeToStop, so it never pauses on the way.
    h.frames(10);
    EXPECT_NEAR(x() - before, 0.2f, 1e-4f);
}

TEST_F(CrocodileBossTest, EachBackingStepKeepsItWalkingForTwoSeconds) {
    start();
    bossObject->transform.setPosition({1, 0, 0});
    h.frames(1);
    ASSERT_TRUE(boss->isMoving);
    playerAbsent();  // nothing else touches isMoving from now on
    // The two checks, at about 1.9 s and 2.1 s after the backing step, enclose the two seconds
    // from both sides.
    h.seconds(1.9f);
    EXPECT_TRUE(boss->isMoving);
    EXPECT_NEAR(x(), 1.02f, 1e-5f) << "one frame's step only";
    h.seconds(0.2f);
    EXPECT_FALSE(boss->isMoving);
}

TEST_F(CrocodileBossTest, WithoutTheCharacterItStaysButItsActionsRunOn) {
    action(0.1f, true, false);
    action(0.1f, false, true);
    playerAbsent();
    start();
    const float before = x();
    // The first action lasts 0.1 s, or about five frames, so after two frames its cowboy flag is
    // set and no switch has come yet.
    h.frames(2);
    EXPECT_TRUE(boss->throwCowboy);
    h.frames(5);  // the first action's 0.1 s is over; the second's flags are copied
    EXPECT_EQ(boss->currentAction, 1);
    EXPECT_TRUE(boss->throwBubble);
    EXPECT_FALSE(boss->throwCowboy);
    EXPECT_FLOAT_EQ(x(), before);
    EXPECT_FALSE(boss->isMoving);
}

TEST_F(CrocodileBossTest, ActionsLoopAndTheirFlagsAreCopiedFromTheFrameAfterTheSwitch) {
    action(0.1f, true, false);
    action(0.1f, false, true);
    action(0.1f, true, true);
    action(0.1f, false, false);
    playerAbsent();
    start();
    std::vector<std::tuple<int, bool, bool>> seen;
    int last = boss->currentAction;
    // Five entries for four actions show the wrap from the last action to the first and one step
    // beyond. The limit of 200 frames ends the loop if the boss never switches; five switches of
    // about 0.1 s need far fewer.
    for (int frame = 0; frame < 200 && seen.size() < 5; ++frame) {
        // Read before the frame runs, so that a frame which turns out to be the switching one can
        // be compared with the state it started from.
        const bool cowboy = boss->throwCowboy, bubble = boss->throwBubble;
        h.frames(1);
        if (boss->currentAction == last) continue;
        last = boss->currentAction;
        EXPECT_EQ(boss->throwCowboy, cowboy) << "unchanged in the switching frame";
        EXPECT_EQ(boss->throwBubble, bubble);
        // The switch loads the full length of the new action into the counter; the countdown
        // starts with the next frame.
        EXPECT_NEAR(boss->actionCounter, 0.1f, 1e-6f);
        // One more frame lets the boss copy the new action's flags. It cannot bring the next
        // switch, as the new action has its 0.1 s still ahead.
        h.frames(1);
        seen.emplace_back(boss->currentAction, boss->throwCowboy, boss->throwBubble);
    }
    const std::vector<std::tuple<int, bool, bool>> expected = {
        {1, false, true}, {2, true, true}, {3, false, false}, {0, true, false}, {1, false, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(CrocodileBossTest, UnseenItsTimerRunsButTheFlagsHold) {
    action(0.1f, true, false);
    action(0.1f, false, true);
    // At x 30 the boss is out of view from the start, so not even the first action's cowboy flag
    // is ever copied.
    bossObject->transform.setPosition({30, 0, 0});
    start();
    std::set<int> visited;
    // Twenty frames are 0.4 s, enough for several actions of 0.1 s, so both indices turn up if the
    // timer runs unseen.
    for (int frame = 0; frame < 20; ++frame) {
        h.frames(1);
        visited.insert(boss->currentAction);
        EXPECT_FALSE(boss->throwCowboy);
        EXPECT_FALSE(boss->throwBubble);
    }
    EXPECT_EQ(visited, (std::set<int>{0, 1}));
    EXPECT_FLOAT_EQ(x(), 30) << "no walking unseen";
}

TEST_F(CrocodileBossTest, HitsShowOnTheBar) {
    start();
    boss->EnemyDamage(3);
    EXPECT_FLOAT_EQ(boss->enemyHealth, 7);
    // 10 - 3 leaves 7, and 7 / 10 fills the bar to 0.7.
    EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 0.7f);
    EXPECT_EQ(count("CrocodileHurt"), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, 0);
}

TEST_F(CrocodileBossTest, DeathAtExactlyZeroRunsOnce) {
    start();
    Ref<Object> self = bossObject->ref();
    // Exactly the full health: the boss lands on 0 and not below, which shows that zero already
    // counts as dead.
    boss->EnemyDamage(10);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, 1);
    EXPECT_EQ(plays(&AudioManager::playerDeathAudio), 1);
    EXPECT_TRUE(panel->activeSelf());
    Object* effect = nullptr;
    for (auto& root : h.world().roots())
        if (root->name == "CrocodileDeath") effect = root.get();
    ASSERT_NE(effect, nullptr);
    // The effect is destroyed later in this test. A Ref can still be asked whether its object is
    // alive then, while the plain pointer must not be used any more.
    Ref<Object> effectRef = effect->ref();
    EXPECT_EQ(effect->transform.localScale(), (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(effect->transform.position().x, 6);

    h.seconds(0.2f);
    // 0 - 2 gives -2, a share of -0.2, but the bar must still read 0. The kill count, the sound
    // and the panel belong to the first death alone.
    boss->EnemyDamage(2);  // still lands, but no second death
    EXPECT_FLOAT_EQ(boss->enemyHealth, -2);
    EXPECT_EQ(count("CrocodileHurt"), 2);
    EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 0);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, 1);
    EXPECT_EQ(plays(&AudioManager::playerDeathAudio), 1);
    EXPECT_EQ(count("Coin"), 0);

    // This is about 0.46 s after the lethal hit, and the next check comes at 0.52 s. A removal
    // timed from the second hit would keep the boss until 0.7 s.
    h.seconds(0.26f);
    EXPECT_TRUE(self.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(self.alive()) << "gone half a second after the lethal hit";
    EXPECT_TRUE(effectRef.alive());
    h.seconds(0.5f);
    EXPECT_FALSE(effectRef.alive()) << "the death effect lasts a second";
}

TEST_F(CrocodileBossTest, TouchingTheCharacterHurtsItAndStopsTheBoss) {
    // With the character's PlayerMove enabled the boss would back away at this distance; without
    // it, it stays in contact.
    playerAbsent();
    start();
    bossObject->transform.setPosition({0.85f, 0, 0});
    h.frames(5);
    const float lost = 100 - PlayerHealth::instance->currentHealth;
    EXPECT_GE(lost, 2);
    // How many contacts begin within the five frames is left open. The loss only has to be a whole
    // multiple of reduceLives, for instance 2 or 4.
    EXPECT_FLOAT_EQ(std::fmod(lost, 2), 0);
}

// The throwing animation's object; the boss it reads is out of view, so its flags are set here.
class CrocodileThrowTest : public CrocodileBossTest {
protected:
    CrocodileThrowTest() {
        // This has to come before start(). A boss in view copies its action's flags frame by frame
        // and would overwrite what flags() sets.
        bossObject->transform.setPosition({30, 0, 0});
        start();

        cowboyTemplate = h.makeTemplate("SpinningCowboy");
        Object& root = *cowboyTemplate->root;
        root.addComponent<Rigidbody>().gravityScale = 0;
        root.addComponent<CircleCollider>().isTrigger = true;
        root.addComponent<CowboySpin>().speed = 2;

        bubbleTemplate = h.makeTemplate("Bubble");
        bubbleTemplate->root->addComponent<BlowBubble>();

        // Left uncreated, so that a test can give the animator its clip first and then call
        // h.create.
        Object& o = h.object("Body");
        o.transform.setPosition({0, 3, 0});
        o.addComponent<SpriteRenderer>().sprite = squareSprite();
        animator = &o.addComponent<Animator>();
        thrower = &o.addComponent<BossCrocodileEvent>();
        thrower->delayCowboy = 1;
        thrower->delayBubble = 0.5f;
        thrower->cowboy = cowboyTemplate;
        thrower->bubble = bubbleTemplate;
        Object& mouth = h.object("Mouth", &o);
        mouth.transform.setLocalPosition({-1, 0.5f, 0});
        // The turn of 40 degrees is there to be ignored: a thrown cowboy has to come out at 0
        // degrees, which a mouth without rotation could not show.
        mouth.transform.setLocalRotation(Quat::aboutZ(40));
        thrower->spwnPos = mouth.ref();
        thrower->throwDirectionX = -3;
        thrower->throwDirectionY = 2;
        thrower->torque = 5;
        thrower->bossCroc = boss->self<BossCrocodile>();
        body = &o;
    }
    void flags(bool cowboy, bool bubble) {
        boss->throwCowboy = cowboy;
        boss->throwBubble = bubble;
    }
    // A looping clip of four frames at ten a second that pauses at frame 1 and throws at frame 2.
    void throwingClip() {
        auto controller = std::make_shared<AnimatorController>();
        AnimatorState state;
        state.name = "Throw";
        state.frames.assign(4, squareSprite());
        state.frameRate = 10;
        // The events carry the names of the two thrower methods that the other tests call
        // directly. At ten frames a second they are due after 0.1 s and 0.2 s of running time.
        state.events = {{1, "DelayBetween"}, {2, "ThrowCowboy"}};
        controller->states.push_back(state);
        animator->controller = controller;
    }

    std::shared_ptr<Template> cowboyTemplate, bubbleTemplate;
    Animator* animator = nullptr;
    BossCrocodileEvent* thrower = nullptr;
    Object* body = nullptr;
};

TEST_F(CrocodileThrowTest, ThePausePerThrow) {
    struct Case {
        bool cowboy, bubble;
        float pause;  // 0: the animator is not stopped
    };
    // With both flags set the cowboy's pause of 1 s applies, not the bubble's 0.5 s and not their
    // sum.
    for (Case c : {Case{true, false, 1}, Case{false, true, 0.5f}, Case{true, true, 1}, Case{false, false, 0}}) {
        h.create(*body);
        flags(c.cowboy, c.bubble);
        thrower->DelayBetween();
        EXPECT_EQ(animator->enabled(), c.pause == 0);
        if (c.pause > 0) {
            // Looks two frames before the end of the pause and then one frame after it. For the
            // bubble that is 0.46 s and 0.52 s.
            h.seconds(c.pause - 0.04f);
            EXPECT_FALSE(animator->enabled());
            h.seconds(0.06f);
        }
        EXPECT_TRUE(animator->enabled()) << c.cowboy << c.bubble;
    }
}

TEST_F(CrocodileThrowTest, ThrowsACowboyFromTheMouthWithTheThrowersForceAndSpin) {
    h.create(*body);
    flags(true, true);  // cowboys win
    // No frame runs between the throw and the checks, so the cowboy still holds the values exactly
    // as handed over. Its own first step would scale x by its speed of 2, turning -3 into -6.
    thrower->ThrowCowboy();
    EXPECT_EQ(count("Bubble"), 0);
    Object* thrown = nullptr;
    for (auto& root : h.world().roots())
        if (root->name == "SpinningCowboy") thrown = root.get();
    ASSERT_NE(thrown, nullptr);
    // The body at (0, 3) plus the mouth's offset (-1, 0.5) gives (-1, 3.5).
    EXPECT_NEAR(thrown->transform.position().x, -1, 1e-5f);
    EXPECT_NEAR(thrown->transform.position().y, 3.5f, 1e-5f);
    EXPECT_NEAR(thrown->transform.rotation().angleZ(), 0, 1e-3f) << "no rotation";
    auto spin = thrown->getComponent<CowboySpin>();
    EXPECT_EQ(spin->throwDiretion, (Vec3{-3, 2, 0}));
    EXPECT_FLOAT_EQ(spin->torque, 5);
}

TEST_F(CrocodileThrowTest, ThrowsABubbleOrNothing) {
    h.create(*body);
    flags(false, true);
    thrower->ThrowCowboy();
    EXPECT_EQ(count("Bubble"), 1);
    EXPECT_EQ(count("SpinningCowboy"), 0);
    // The earlier bubble is still there, so an unchanged count of 1 means that nothing new was
    // thrown.
    flags(false, false);
    thrower->ThrowCowboy();
    EXPECT_EQ(count("Bubble"), 1);
    EXPECT_EQ(count("SpinningCowboy"), 0);
}

TEST_F(CrocodileThrowTest, TheAnimationPausesBeforeEachThrow) {
    throwingClip();
    h.create(*body);
    flags(true, false);
    // Frame 1 at 0.1 s stops the clip for 1 s; frame 2 throws 0.1 s after it runs on.
    h.seconds(1.1f);
    EXPECT_EQ(count("SpinningCowboy"), 0);
    // The total is now 1.26 s, just past the throw due at about 1.2 s and well before the clip
    // could come round to another one.
    h.seconds(0.16f);
    EXPECT_EQ(count("SpinningCowboy"), 1);
}

TEST_F(CrocodileThrowTest, WithNothingToThrowTheAnimationRunsOn) {
    throwingClip();
    h.create(*body);
    flags(false, false);
    std::set<int> framesShown;
    // Thirty frames are 0.6 s, more than the 0.4 s the clip takes for one round, so all four frame
    // indices must appear.
    for (int i = 0; i < 30; ++i) {
        h.frames(1);
        framesShown.insert(animator->frameIndex());
        EXPECT_TRUE(animator->enabled());
    }
    EXPECT_EQ(framesShown.size(), 4u) << "the clip loops without pausing";
    EXPECT_EQ(count("SpinningCowboy") + count("Bubble"), 0);
}

// The thrown cowboy and the standing one it becomes at a wall.
class CowboySpinTest : public CombatFixture {
protected:
    CowboySpinTest() {
        standingTemplate = h.makeTemplate("StandingCowboy");
        Object& root = *standingTemplate->root;
        root.tag = "Enemy";
        root.addComponent<Rigidbody>().gravityScale = 0;
        root.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
        auto& look = root.addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        auto& anim = root.addComponent<Animator>();
        auto& bar = root.addComponent<Image>();
        auto& standing = root.addComponent<EnemyMove>();
        // Deliberately different from cowboyLife 7, so that a life which was not handed over shows
        // up at once.
        standing.enemyHealth = 1;  // replaced by the thrown cowboy's cowboyLife
        standing.rendererBody = look.self<SpriteRenderer>();
        standing.anim = anim.self<Animator>();
        standing.healthBar = bar.self<Image>();
        standing.enemyHurtPS = enemyHurt;
        standing.coin = coin;

        spinTemplate = h.makeTemplate("SpinningCowboy");
        Object& s = *spinTemplate->root;
        auto& body = s.addComponent<Rigidbody>();
        body.gravityScale = 0;
        s.addComponent<CircleCollider>().isTrigger = true;
        spin = &s.addComponent<CowboySpin>();
        spin->speed = 2;
        spin->cowboy = standingTemplate;
        spin->fxDeath = marker("Landing");
        spin->cowboyLife = 7;
    }
    // Sets force and torque between the spawn and the first frame, as the thrower does. The throw
    // is applied in the first step, so later values would come too late.
    Ref<Object> throwAt(Vec3 at, Vec3 force, float torque) {
        Ref<Object> thrown = h.world().spawn(*spinTemplate, at, Quat::identity());
        thrown->getComponent<CowboySpin>()->throwDiretion = force;
        thrown->getComponent<CowboySpin>()->torque = torque;
        return thrown;
    }

    std::shared_ptr<Template> standingTemplate, spinTemplate;
    CowboySpin* spin = nullptr;
};

TEST_F(CowboySpinTest, TheThrowIsOneForceWithOnlyItsXScaled) {
    Ref<Object> thrown = throwAt({-3, 3, 0}, {3, 2, 0}, 1);
    h.frames(1);
    // speed 2 turns x from 3 into 6 and leaves y at 2.
    EXPECT_EQ(thrown->getComponent<CowboySpin>()->throwDiretion, (Vec3{6, 2, 0}));
    auto body = thrown->getComponent<Rigidbody>();
    const Vec3 v = body->velocity();
    const float spinning = body->angularVelocity();
    EXPECT_GT(v.y, 0);
    // The ratio 6 / 2 = 3 holds whatever the body's mass and the step length are, so the test
    // needs neither.
    EXPECT_NEAR(v.x / v.y, 3, 1e-4f);
    EXPECT_GT(spinning, 0);
    h.frames(5);
    // If the force were applied again in each step, x would have grown to about six times its
    // first value by now.
    EXPECT_NEAR(body->velocity().x, v.x, 1e-5f) << "a force in one step, not a push every step";
    // Only the body's angular drag acts on the spin afterwards.
    EXPECT_LE(body->angularVelocity(), spinning);
    EXPECT_GT(body->angularVelocity(), spinning * 0.95f);
}

TEST_F(CowboySpinTest, AtAWallItStandsUpAsAnEnemyWithItsLife) {
    target("Wall", "Wall", {2, 3, 0});
    // Starts close enough to touch the wall in the first step. With no force and no torque it
    // stays at 2.4, which is where the enemy has to appear.
    Ref<Object> thrown = throwAt({2.4f, 3, 0}, {0, 0, 0}, 0);
    h.frames(1);
    EXPECT_FALSE(thrown.alive());
    Object* standing = nullptr;
    for (auto& root : h.world().roots())
        if (root->name == "StandingCowboy") standing = root.get();
    ASSERT_NE(standing, nullptr);
    EXPECT_NEAR(standing->transform.position().x, 2.4f, 1e-4f);
    EXPECT_NEAR(standing->transform.rotation().angleZ(), 0, 1e-3f);
    auto enemy = standing->getComponent<EnemyMove>();
    EXPECT_FLOAT_EQ(enemy->enemyHealth, 7);
    // Gives the new enemy a frame to start before it is hit. The hit then leaves 6 of 7; measured
    // against the template's life of 1 the bar would not show 6/7.
    h.frames(1);
    enemy->EnemyDamage(1);
    EXPECT_FLOAT_EQ(enemy->healthBar->fillAmount, 6.0f / 7) << "its life is also its full health";

    EXPECT_EQ(count("Landing"), 1);
    // Together with the frame before, this is about 0.42 s after the landing; the next check
    // follows at about 0.56 s.
    h.seconds(0.4f);
    EXPECT_EQ(count("Landing"), 1);
    h.seconds(0.14f);
    EXPECT_EQ(count("Landing"), 0) << "the landing effect lasts half a second";
}

TEST_F(CowboySpinTest, AnythingButAWallLeavesItFlying) {
    target("Crate", "Enemy", {2, 3, 0});
    target("Thing", "Untagged", {-2, 3, 0});
    // Both cowboys stand as far from their targets as the one in the wall test did from the wall,
    // so the tag alone makes the difference.
    Ref<Object> a = throwAt({2.4f, 3, 0}, {0, 0, 0}, 0);
    Ref<Object> b = throwAt({-2.4f, 3, 0}, {0, 0, 0}, 0);
    h.frames(5);
    EXPECT_TRUE(a.alive());
    EXPECT_TRUE(b.alive());
    EXPECT_EQ(count("StandingCowboy"), 0);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 100);
}

// The bubble: it drifts one unit a second, then aims and flies three.
class BubbleTest : public CombatFixture {
protected:
    BubbleTest() {
        bubbleTemplate = h.makeTemplate("Bubble");
        Object& root = *bubbleTemplate->root;
        root.tag = "Bubble";
        root.addComponent<Rigidbody>().gravityScale = 0;
        root.addComponent<CircleCollider>().radius = 0.3f;
        root.getComponent<CircleCollider>()->isTrigger = true;
        root.addComponent<SpriteRenderer>().sprite = squareSprite();
        auto& b = root.addComponent<BlowBubble>();
        // The drift direction has length 1, so bulletSpeed is the speed in units a second;
        // speedIncrease is added when the bubble aims, 1 + 2 = 3.
        b.moveDirection = {1, 0, 0};
        b.bulletSpeed = 1;
        b.speedIncrease = 2;
        b.reduceLives = 4;
        b.fxEnemyDeath = marker("Burst");
    }
    Ref<Object> blow(Vec3 at, Vec3 drift = {1, 0, 0}) {
        // The turn of 25 degrees must not bend the drift, which follows the world's axes, but the
        // burst has to take it over.
        Ref<Object> b = h.world().spawn(*bubbleTemplate, at, Quat::aboutZ(25));
        b->getComponent<BlowBubble>()->moveDirection = drift;
        return b;
    }
    Vec3 at(const Ref<Object>& b) const { return b->transform.position(); }

    std::shared_ptr<Template> bubbleTemplate;
};

TEST_F(BubbleTest, DriftsThenAimsOnceAtWhereTheCharacterWasAndSpeedsUp) {
    Ref<Object> bubble = blow({-6, 3, 0});
    int frame = 0;
    Vec3 last = at(bubble);
    Vec3 step;
    // The drift runs along x only, and the character is three units lower, so the first step with
    // a y part is the first one after the aim. The limit of 100 frames is 2 s, beyond the latest
    // aim.
    for (; frame < 100; ++frame) {
        h.frames(1);
        step = at(bubble) - last;
        last = at(bubble);
        if (std::fabs(step.y) > 1e-6f) break;
        EXPECT_NEAR(step.x, 0.02f, 1e-5f);
    }
    // frame counts from 0, hence the + 1. The upper bound leaves two frames beyond 1.5 s, because
    // the aim shows only in the step that follows it.
    const float aimedAt = (frame + 1) * 0.02f;
    EXPECT_GE(aimedAt, 0.75f);
    EXPECT_LE(aimedAt, 1.54f);
    // The aim was taken at the end of the frame before, toward the character at the origin.
    const Vec3 from = last - step;
    // Normalizing makes the speed the same from near and far: 3 * 0.02 = 0.06 units a frame.
    const Vec3 expected = Vec3{-from.x, -from.y, 0}.normalized() * 3 * 0.02f;
    EXPECT_NEAR(step.x, expected.x, 1e-4f);
    EXPECT_NEAR(step.y, expected.y, 1e-4f);

    placePlayer({5, -2, 0});  // it does not follow
    h.frames(3);
    EXPECT_NEAR(at(bubble).x - last.x, 3 * expected.x, 1e-4f);
    EXPECT_NEAR(at(bubble).y - last.y, 3 * expected.y, 1e-4f);
}

TEST_F(BubbleTest, AimsBetweenThreeQuartersAndOneAndAHalfSeconds) {
    std::vector<Ref<Object>> bubbles;
    // With no drift the bubbles hang still at y 4, and since the character is below them, dropping
    // under 4 is the sign that one has aimed.
    for (int i = 0; i < 16; ++i) bubbles.push_back(blow({-7.0f + 0.5f * static_cast<float>(i), 4, 0}, {0, 0, 0}));
    // 0 stands for a bubble that has not aimed yet. One that never does within the 90 frames, or
    // 1.8 s, keeps it and fails the lower bound below.
    std::vector<float> aims(16, 0);
    for (int frame = 1; frame <= 90; ++frame) {
        h.frames(1);
        for (std::size_t i = 0; i < bubbles.size(); ++i)
            if (aims[i] == 0 && at(bubbles[i]).y < 4) aims[i] = static_cast<float>(frame) * 0.02f;
    }
    for (float t : aims) {
        // 0.76 is the first whole number of frames at or after 0.75 s.
        EXPECT_GE(t, 0.76f);
        EXPECT_LE(t, 1.54f);
    }
    // One delay shared by all bubbles could not meet both bounds, so the times have to differ and
    // spread over the range.
    EXPECT_LT(*std::min_element(aims.begin(), aims.end()), 0.95f);
    EXPECT_GT(*std::max_element(aims.begin(), aims.end()), 1.3f);
}

TEST_F(BubbleTest, BlownAtADeadCharacterItOnlyDriftsUntilItLeavesTheView) {
    // Set before the bubble is blown, so that it finds the character dead from its first frame.
    PlayerHealth::instance->currentHealth = 0;
    Ref<Object> bubble = blow({7, 0.5f, 0});
    h.seconds(2);
    // 7 plus two seconds at one unit a second is 9: neither a turn nor a speed-up has happened.
    EXPECT_NEAR(at(bubble).x, 9, 1e-3f);
    EXPECT_NEAR(at(bubble).y, 0.5f, 1e-5f);
    h.seconds(1);
    EXPECT_FALSE(bubble.alive());
    EXPECT_EQ(count("Burst"), 0);
}

TEST_F(BubbleTest, BurstsOnTheCharacter) {
    Ref<Object> bubble = blow({0.5f, 0, 0}, {0, 0, 0});
    h.frames(1);
    EXPECT_FALSE(bubble.alive());
    // 100 - 4: the touch costs reduceLives once, and the bubble goes without the burst effect that
    // popping leaves.
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 96);
    EXPECT_EQ(count("Burst"), 0);
}

TEST_F(BubbleTest, PoppingLeavesABurstForThreeQuartersOfASecond) {
    Ref<Object> bubble = blow({-3, 3, 0}, {0, 0, 0});
    h.frames(1);
    bubble->getComponent<BlowBubble>()->BombDestroy();
    h.frames(1);
    EXPECT_FALSE(bubble.alive());
    Ref<Object> burst;
    for (auto& root : h.world().roots())
        if (root->name == "Burst") burst = root->ref();
    ASSERT_TRUE(burst.alive());
    EXPECT_NEAR(burst->transform.position().x, -3, 1e-5f);
    EXPECT_NEAR(burst->transform.rotation().angleZ(), 25, 1e-3f);
    // About 0.70 s after the pop the burst must still be there, and at about 0.76 s it must be
    // gone.
    h.seconds(0.68f);
    EXPECT_TRUE(burst.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(burst.alive());
}

}  // namespace
}  // namespace dustup::test

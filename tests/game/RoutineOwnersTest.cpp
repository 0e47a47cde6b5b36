// Which object each of the game's timed routines runs on, and what becomes of its effect when
// that object leaves play while the routine waits: switched off, the routine goes on and its
// effect comes at its due time; destroyed, the routine ends and the effect never comes. The
// ads service's answers follow the same rule for the listener they are meant for.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include "bosses/BlowBubble.h"
#include "bosses/BossCrocodile.h"
#include "bosses/BossCrocodileEvent.h"
#include "enemies/BadGenie.h"
#include "enemies/BadGenieBullet.h"
#include "enemies/CombatFixture.h"
#include "enemies/CrocodileEvent.h"
#include "enemies/GoodGenie.h"
#include "enemies/GoodGenieBullet.h"
#include "enemies/Sheriff.h"
#include "enemies/SheriffSpider.h"
#include "online/AdRig.h"
#include "world/LevelExit.h"
#include "world/Mud.h"
#include "world/PendulumTrigger.h"
#include "world/WorldRig.h"

namespace dustup::test {
namespace {

// A routine (or a service's request) started in a level of its own, and what the table checks
// on it. Times are seconds of frames run since it was staged: game time, except while an
// advertisement shows, which holds game time while the ads service's own clock runs on.
struct Staged {
    virtual ~Staged() = default;
    virtual Harness& harness() = 0;

    Ref<Object> owner;             // the object the routine runs on (the listener's, for an answer)
    Ref<Object> switchedOff;       // what is switched off to take the owner out of play: the owner unless set
    std::function<bool()> effect;  // the routine's effect, as the game's state shows it
    float dueFrom = 0, dueBy = 0;  // when the effect comes
    // The effect is the owner's own destruction, so a destroyed owner hides it: in that case
    // only the end of the routine with its object tells the rule apart.
    bool effectIsOwnersEnd = false;
    bool serviceAnswer = false;  // not a routine: nothing to count among the world's routines
};

// The combat tests' level, set up outside a test of its own.
struct CombatLevel final : CombatFixture {
    using CombatFixture::crocodile;
    using CombatFixture::h;
    using CombatFixture::marker;
    using CombatFixture::squareSprite;
    void TestBody() override {}
};

// A bare world with frames of 4 ms, for a routine that waits less than a frame of the rigs.
struct FineFrames {
    static WorldSettings settings() {
        WorldSettings s = Harness::defaultSettings();
        s.headlessFrameTime = 0.004f;
        return s;
    }
    Harness h{settings()};
};

Harness& harnessOf(CharacterRig& r) { return r.h; }
Harness& harnessOf(CombatLevel& r) { return r.h; }
Harness& harnessOf(FineFrames& r) { return r.h; }
Harness& harnessOf(AdRig& r) { return r.rig.h; }

template <class Rig>
struct StagedIn final : Staged {
    template <class... Args>
    explicit StagedIn(Args&&... args) : rig(std::forward<Args>(args)...) {}
    Harness& harness() override { return harnessOf(rig); }
    Rig rig;
};

template <class Rig, class... Args>
std::unique_ptr<StagedIn<Rig>> level(Args&&... args) {
    return std::make_unique<StagedIn<Rig>>(std::forward<Args>(args)...);
}

bool logged(Harness& h, const std::string& start) {
    for (const std::string& line : h.log())
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// ---- The player ----

// PlayerHealth on an object of its own, so that the body it blinks outlives that object.
std::unique_ptr<Staged> blink() {
    auto s = level<CharacterRig>(false);
    CharacterRig& r = s->rig;
    r.addGun();
    r.create();
    r.h.frames(1);
    r.health->PlayerHurt(1);
    r.h.frames(1);  // the first frame of the invincibility starts one blink: the body goes clear
    s->owner = r.health->object().ref();
    s->effect = [body = r.body->self<SpriteRenderer>()] { return body->color.a == 1; };
    s->dueFrom = s->dueBy = 0.02f;
    return s;
}

std::unique_ptr<Staged> deathSequence() {
    auto s = level<CharacterRig>();
    CharacterRig& r = s->rig;
    r.addGun();
    r.create();
    r.h.frames(1);
    r.health->PlayerHurt(10);
    s->owner = r.player->ref();
    s->effect = [panel = r.gameOverPanel->ref()] { return panel->activeSelf(); };
    s->dueFrom = s->dueBy = 2;
    return s;
}

// ---- The level world ----

std::unique_ptr<Staged> mudEntered() {
    auto s = level<WorldRig>();
    WorldRig& r = s->rig;
    Object& mud = r.area("Mud", 3, 0, 1, 1);
    mud.addComponent<Mud>().timeInMud = 1;
    r.h.create(mud);
    r.h.frames(1);
    r.place(3, 0);
    r.h.frames(1);  // the entry holds the character
    s->owner = mud.ref();
    s->effect = [move = r.move->self<PlayerMove>()] { return move->moveSpeed == move->tempMoveSpeed; };
    s->dueFrom = s->dueBy = 1;
    return s;
}

std::unique_ptr<Staged> showExitPanel() {
    auto s = level<WorldRig>();
    WorldRig& r = s->rig;
    Object& panel = r.h.object("ExitPanel");
    panel.setActive(false);
    r.h.create(panel);
    Object& exit = r.area("Exit", 5, 0, 2, 2);
    exit.addComponent<LevelExit>().level1ExitPanel = panel.ref();
    r.h.create(exit);
    r.place(5, 0);
    r.h.frames(1);
    s->owner = exit.ref();
    s->effect = [panel = panel.ref()] { return panel->activeSelf(); };
    s->dueFrom = s->dueBy = 2;
    return s;
}

// The routine's effect is to switch its own object off, which a switch-off of that object
// would hide; the trigger is taken out of play through its parent instead, which leaves its
// own switch for the routine to turn.
std::unique_ptr<Staged> goingAtCenter() {
    auto s = level<FineFrames>();
    Harness& h = s->rig.h;
    Object& pendulum = h.object("Pendulum");
    pendulum.setActive(false);
    h.create(pendulum);
    Object& room = h.object("Room");
    Object& trigger = h.object("PendulumTrigger", &room);
    trigger.addComponent<BoxCollider>().isTrigger = true;
    PendulumTrigger& fired = trigger.addComponent<PendulumTrigger>();
    fired.pendulum = pendulum.ref();
    h.create(room);
    Object& shot = h.object("Shot", "PlayerBullet", nullptr);
    Collider& shotCollider = shot.addComponent<BoxCollider>();
    h.create(shot);
    h.frames(1);
    fired.onTriggerBegin(shotCollider);
    s->owner = trigger.ref();
    s->switchedOff = room.ref();
    s->effect = [trigger = trigger.ref()] { return !trigger->activeSelf(); };
    s->dueFrom = s->dueBy = 0.01f;
    return s;
}

// ---- Enemies ----

// An enemy of kind E, with speed 7 of its own, for a sheriff to release where it stands.
template <class E>
std::shared_ptr<Template> releasedTemplate(CombatLevel& c) {
    auto t = c.h.makeTemplate("Released");
    Object& root = *t->root;
    root.addComponent<Rigidbody>().gravityScale = 0;
    root.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
    auto& look = root.addComponent<SpriteRenderer>();
    look.sprite = CombatLevel::squareSprite();
    auto& e = root.addComponent<E>();
    e.enemyHealth = 3;
    e.moveSpeed = 7;
    e.rendererBody = look.self<SpriteRenderer>();
    e.anim = root.addComponent<Animator>().self<Animator>();
    e.healthBar = root.addComponent<Image>().self<Image>();
    return t;
}

// A sheriff of kind `Spawner` releasing one enemy of kind E, which it holds for 0.5 s and then
// lets loose at the kind's `looseSpeed`.
template <class Spawner, class E>
std::unique_ptr<Staged> enemyHalt(const std::string& tag, float looseSpeed) {
    auto s = level<CombatLevel>();
    CombatLevel& c = s->rig;
    Object& o = c.h.object("Sheriff", tag, nullptr);
    o.transform.setPosition({3, 3, 0});
    auto& look = o.addComponent<SpriteRenderer>();
    look.sprite = CombatLevel::squareSprite();
    auto& sheriff = o.addComponent<Spawner>();
    sheriff.enemy = releasedTemplate<E>(c);
    sheriff.spawnPoint = o.ref();
    sheriff.sheriffBody = look.template self<SpriteRenderer>();
    sheriff.maxEnemies = 1;
    sheriff.maxSheriffHealth = 10;
    sheriff.haltTime = 0.5f;
    sheriff.healthBar = o.addComponent<Image>().template self<Image>();
    c.h.create(o);
    c.h.frames(2);  // seen at the end of the first frame, it releases the enemy in the second
    Ref<E> released = c.h.world().findComponent<E>();
    EXPECT_TRUE(released.alive() && released->moveSpeed == 0) << "the enemy is released and held";
    s->owner = o.ref();
    s->effect = [released, looseSpeed] { return released->moveSpeed == looseSpeed; };
    s->dueFrom = s->dueBy = sheriff.haltTime;
    return s;
}

// Brings `o` to life; its first frame starts the routine that destroys it `due` s later.
void destroyedAfter(Staged& s, Harness& h, Object& o, float due) {
    h.create(o);
    h.frames(1);
    s.owner = o.ref();
    s.effect = [o = o.ref()] { return o->isDestroyed(); };
    s.effectIsOwnersEnd = true;
    s.dueFrom = s.dueBy = due;
}

template <class Genie>
std::unique_ptr<Staged> genieOut(const std::string& name, TemplateRef Genie::*shot) {
    auto s = level<CombatLevel>();
    CombatLevel& c = s->rig;
    Object& o = c.h.object(name);
    o.transform.setPosition({5, 5, 0});
    o.addComponent<SpriteRenderer>().sprite = CombatLevel::squareSprite();
    o.addComponent<CircleCollider>().isTrigger = true;
    Genie& genie = o.addComponent<Genie>();
    genie.*shot = c.marker("Shot");
    genie.fireRate = 0.1f;
    genie.timeGenieOut = 1;
    destroyedAfter(*s, c.h, o, genie.timeGenieOut);
    return s;
}

// A shot standing still where nothing touches it; it lasts 5 s.
template <class Shot>
std::unique_ptr<Staged> destroySelf() {
    auto s = level<CombatLevel>();
    Object& o = s->rig.h.object("GenieShot");
    o.transform.setPosition({4, 4, 0});
    o.addComponent<Shot>().bulletSpeed = 0;
    destroyedAfter(*s, s->rig.h, o, 5);
    return s;
}

// A walker a unit from the character is within a 2.5th of its range: seen at the end of its
// first frame, it starts backing away in its second; each backing step ends `due` s later.
template <class Walker>
void backingAway(Staged& s, Harness& h, Walker& walker, float due) {
    h.frames(2);
    EXPECT_TRUE(walker.isMoving) << "it backs away";
    s.owner = walker.object().ref();
    s.effect = [walker = walker.template self<Walker>()] { return !walker->isMoving; };
    s.dueFrom = s.dueBy = due;
}

// An animation's pause: the thrower switches the animator on its own object off, and on again.
void throwPause(Staged& s, Animator& anim, float due) {
    s.owner = anim.object().ref();
    s.effect = [anim = anim.self<Animator>()] { return anim->enabled(); };
    s.dueFrom = s.dueBy = due;
}

std::unique_ptr<Staged> crocodileWalkRight() {
    auto s = level<CombatLevel>();
    Crocodile& croc = s->rig.crocodile({1, 0, 0});
    croc.rangeToStop = 4;
    backingAway(*s, s->rig.h, croc, 3);
    return s;
}

std::unique_ptr<Staged> crocodileEventDelay() {
    auto s = level<CombatLevel>();
    CombatLevel& c = s->rig;
    Object& o = c.h.object("Thrower");
    auto& anim = o.addComponent<Animator>();
    auto& thrower = o.addComponent<CrocodileEvent>();
    thrower.delay = 1;
    thrower.tofBomb = c.marker("Bomb");
    thrower.spwnPos = o.ref();
    c.h.create(o);
    c.h.frames(1);
    thrower.Delay();  // the animation's marked moment
    throwPause(*s, anim, 1);
    return s;
}

// ---- The crocodile boss ----

// The boss at `at`, facing the character at the origin, with rangeToStop 4 and one long action
// that throws cowboys; created.
BossCrocodile& crocodileBoss(CombatLevel& c, Vec3 at) {
    Object& o = c.h.object("CrocodileBoss", "BossCrocodile", nullptr);
    o.transform.setPosition(at);
    o.addComponent<Rigidbody>().gravityScale = 0;
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
    auto& look = o.addComponent<SpriteRenderer>();
    look.sprite = CombatLevel::squareSprite();
    auto& boss = o.addComponent<BossCrocodile>();
    boss.moveSpeed = 1;
    boss.rangeToStop = 4;
    boss.enemyHealth = 10;
    boss.healthBar = o.addComponent<Image>().self<Image>();
    boss.anim = o.addComponent<Animator>().self<Animator>();
    boss.sr = look.self<SpriteRenderer>();
    auto& action = c.h.object("Action", &o).addComponent<BossActionCrocodile>();
    action.actionLength = 100;
    action.shouldThrow = true;
    boss.actions.push_back(action.self<BossActionCrocodile>());
    c.h.create(o);
    return boss;
}

std::unique_ptr<Staged> bossWalkRight() {
    auto s = level<CombatLevel>();
    backingAway(*s, s->rig.h, crocodileBoss(s->rig, {1, 0, 0}), 2);
    return s;
}

std::unique_ptr<Staged> bossEventDelay() {
    auto s = level<CombatLevel>();
    CombatLevel& c = s->rig;
    BossCrocodile& boss = crocodileBoss(c, {6, 0, 0});
    Object& o = c.h.object("BossThrower");
    auto& anim = o.addComponent<Animator>();
    auto& thrower = o.addComponent<BossCrocodileEvent>();
    thrower.delayCowboy = 1;
    thrower.spwnPos = o.ref();
    thrower.bossCroc = boss.self<BossCrocodile>();
    c.h.create(o);
    c.h.frames(2);  // the boss is seen and copies its action's cowboy throw
    EXPECT_TRUE(boss.throwCowboy) << "the boss is throwing cowboys";
    thrower.DelayBetween();  // the animation's marked moment
    throwPause(*s, anim, 1);
    return s;
}

// A bubble drifting away from the character; it aims and speeds up after a random drift.
std::unique_ptr<Staged> fastDirection() {
    auto s = level<CombatLevel>();
    CombatLevel& c = s->rig;
    Object& o = c.h.object("Bubble", "Bubble", nullptr);
    o.transform.setPosition({3, 3, 0});
    o.addComponent<Rigidbody>().gravityScale = 0;
    auto& bubble = o.addComponent<BlowBubble>();
    bubble.moveDirection = {1, 0, 0};
    bubble.bulletSpeed = 1;
    bubble.speedIncrease = 4;
    c.h.create(o);
    c.h.frames(1);  // before its first frame it starts the drift
    s->owner = o.ref();
    s->effect = [bubble = bubble.self<BlowBubble>()] { return bubble->bulletSpeed == 5; };
    s->dueFrom = 0.75f;
    s->dueBy = 1.5f;
    return s;
}

// ---- The ads service's answers ----

constexpr float kAnswer = AdRig::kAnswerFrames * CharacterRig::kStep;

// The answer meant for `listener` is seen by the log line it writes, `due` s from now.
void answerTo(Staged& s, Harness& h, Component& listener, std::string line, float due) {
    s.owner = listener.object().ref();
    s.effect = [&h, line = std::move(line)] { return logged(h, line); };
    s.dueFrom = s.dueBy = due;
    s.serviceAnswer = true;
}

std::unique_ptr<Staged> initializationAnswer() {
    auto s = level<AdRig>();
    answerTo(*s, s->rig.rig.h, s->rig.adManager(), "Zento Ads initialization complete.", kAnswer);
    return s;
}

std::unique_ptr<Staged> loadAnswer() {
    auto s = level<AdRig>();
    s->rig.startAds();
    answerTo(*s, s->rig.rig.h, s->rig.adButton<RewardAdHealth>(), "Ad Loaded: ", kAnswer);
    return s;
}

std::unique_ptr<Staged> showCompleteAnswer() {
    auto s = level<AdRig>();
    s->rig.startAds();
    RewardAdHealth& ad = s->rig.adButton<RewardAdHealth>();
    s->rig.answers();
    s->rig.press(ad);
    const float show = (AdRig::kStartFrames + AdRig::kWatchFrames) * CharacterRig::kStep;
    answerTo(*s, s->rig.rig.h, ad, "Zento Ads Rewarded Ad Completed", show);
    return s;
}

// ---- The table ----

struct Row {
    const char* routine;    // also the case's name
    const char* startedBy;  // the kind that starts it
    const char* runsOn;     // the object the row takes out of play
    std::function<std::unique_ptr<Staged>()> stage;
};

const Row kRows[] = {
    {"PlayerHealth_Blink", "PlayerHealth", "PlayerHealth's own object", blink},
    {"PlayerHealth_DeathSequence", "PlayerHealth", "the character", deathSequence},
    {"Mud_MudEntered", "Mud", "the mud", mudEntered},
    {"LevelExit_ShowExitPanel", "LevelExit", "the exit", showExitPanel},
    {"PendulumTrigger_GoingAtCenter", "PendulumTrigger", "the trigger", goingAtCenter},
    {"Sheriff_EnemyHalt", "Sheriff", "the sheriff, not the enemy it holds",
     [] { return enemyHalt<Sheriff, EnemyMove>("Sheriff", 3); }},
    {"SheriffSpider_EnemyHalt", "SheriffSpider", "the sheriff, not the spider it holds",
     [] { return enemyHalt<SheriffSpider, Spider>("SheriffSpider", 4); }},
    {"GoodGenie_GoodGenieOut", "GoodGenie", "the genie",
     [] { return genieOut("GoodGenie", &GoodGenie::goodGenieBullet); }},
    {"BadGenie_BadGenieOut", "BadGenie", "the genie", [] { return genieOut("BadGenie", &BadGenie::badGenieBullet); }},
    {"GoodGenieBullet_DestroySelf", "GoodGenieBullet", "the shot", destroySelf<GoodGenieBullet>},
    {"BadGenieBullet_DestroySelf", "BadGenieBullet", "the shot", destroySelf<BadGenieBullet>},
    {"Crocodile_WalkRightCO", "Crocodile", "the crocodile", crocodileWalkRight},
    {"CrocodileEvent_DelayCO", "CrocodileEvent", "the animated thrower", crocodileEventDelay},
    {"BossCrocodile_WalkRightCO", "BossCrocodile", "the boss", bossWalkRight},
    {"BossCrocodileEvent_DelayCO", "BossCrocodileEvent", "the boss's animated thrower", bossEventDelay},
    {"BlowBubble_FastDirectionCO", "BlowBubble", "the bubble", fastDirection},
    {"AdsInitialization_answer", "AdManager", "the ads initialiser", initializationAnswer},
    {"AdLoad_answer", "RewardedAdButton", "the button", loadAnswer},
    {"AdShowComplete_answer", "RewardedAdButton", "the button", showCompleteAnswer},
};

enum class Ending { SwitchedOff, Destroyed };

void PrintTo(const Row& row, std::ostream* os) { *os << row.routine; }
void PrintTo(Ending ending, std::ostream* os) { *os << (ending == Ending::SwitchedOff ? "switched off" : "destroyed"); }

class RoutineOwners : public testing::TestWithParam<std::tuple<Row, Ending>> {};

TEST_P(RoutineOwners, TheEffectComesWithTheOwnerSwitchedOffAndNeverWithItDestroyed) {
    const auto& [row, ending] = GetParam();
    SCOPED_TRACE(std::string(row.routine) + ", started by " + row.startedBy + ", runs on " + row.runsOn);
    std::unique_ptr<Staged> s = row.stage();
    Harness& h = s->harness();
    ASSERT_FALSE(s->effect()) << "the effect comes only after the wait";
    if (!s->serviceAnswer) {
        ASSERT_GT(h.world().routineCount(), 0) << "the routine waits";
    }
    const std::uint64_t startFrame = h.time().frameCount();
    const float frame = h.world().settings().headlessFrameTime;
    auto elapsed = [&] { return static_cast<float>(h.time().frameCount() - startFrame) * frame; };

    if (ending == Ending::SwitchedOff) {
        (s->switchedOff.empty() ? *s->owner : *s->switchedOff).setActive(false);
        ASSERT_FALSE(s->owner->activeInScene());
    } else {
        h.world().destroy(*s->owner);
    }
    std::optional<float> effectAt;
    while (elapsed() < s->dueBy + 2 * frame) {
        h.frames(1);
        if (!effectAt && s->effect()) effectAt = elapsed();
        if (ending == Ending::Destroyed && !s->serviceAnswer) {
            ASSERT_EQ(h.world().routineCount(), 0) << "the routine ends with its object";
        }
    }

    if (ending == Ending::SwitchedOff) {
        ASSERT_TRUE(effectAt.has_value()) << "the routine goes on while its object is switched off";
        EXPECT_GE(*effectAt, s->dueFrom - frame);
        EXPECT_LE(*effectAt, s->dueBy + frame);
    } else if (!s->effectIsOwnersEnd) {
        EXPECT_FALSE(effectAt.has_value()) << "the effect came " << *effectAt << " s after its owner was destroyed";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineOwners,
                         testing::Combine(testing::ValuesIn(kRows),
                                          testing::Values(Ending::SwitchedOff, Ending::Destroyed)),
                         [](const auto& info) {
                             const Row& row = std::get<0>(info.param);
                             return std::string(row.routine) +
                                    (std::get<1>(info.param) == Ending::SwitchedOff ? "_switchedOff" : "_destroyed");
                         });

}  // namespace
}  // namespace dustup::test

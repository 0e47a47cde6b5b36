#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Kind.h"
#include "world/Pendulum.h"
#include "world/PendulumAxe.h"
#include "world/PendulumCenter.h"
#include "world/PendulumTrigger.h"
#include "world/WorldRig.h"

using namespace dustup;
using namespace dustup::test;

namespace {

// The limit that stands for a swing to `degrees`: the z part of the rotation's quaternion.
float limit(float degrees) { return std::sin(degrees * kDegToRad / 2); }

float signedDegrees(Quat q) {
    float a = q.angleZ();
    return a > 180 ? a - 360 : a;
}

struct SwingRig {
    explicit SwingRig(float stepLength = 1.0f / 64, float frameTime = 1.0f / 64) : h(settings(stepLength, frameTime)) {}

    static WorldSettings settings(float stepLength, float frameTime) {
        WorldSettings s = Harness::defaultSettings();
        s.stepLength = stepLength;
        s.headlessFrameTime = frameTime;
        return s;
    }

    // A free body swinging between -degrees and +degrees, starting turned by `start`.
    Pendulum& pendulum(float moveSpeed, float degrees, float start = 0) {
        Object& o = h.object("Pendulum");
        o.transform.setRotation(Quat::aboutZ(start));
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.gravityScale = 0;
        body.angularDrag = 0;
        o.addComponent<BoxCollider>().size = {0.2f, 2, 0};
        Pendulum& p = o.addComponent<Pendulum>();
        p.moveSpeed = moveSpeed;
        p.leftAngle = limit(-degrees);
        p.rightAngle = limit(degrees);
        h.create(o);
        return p;
    }

    Harness h;
};

float spin(Pendulum& p) { return p.getComponent<Rigidbody>()->angularVelocity(); }

}  // namespace

TEST(Pendulums, RegisterEveryPublicFieldAndOperation) {
    struct Registered {
        const Kind* kind;
        std::vector<std::string> fields, operations;
    };
    const Registered kinds[] = {
        {Kind::of<Pendulum>(), {"moveSpeed", "leftAngle", "rightAngle"}, {"MovePendulum", "CheckMoveDirection"}},
        {Kind::of<PendulumAxe>(), {"damageAxe", "maxAxeHealth", "axeHurtPS", "pendullumDestroy", "healthBar"}, {}},
        {Kind::of<PendulumCenter>(), {"goingSpeed", "movePos"}, {}},
        {Kind::of<PendulumTrigger>(), {"pendulum"}, {}},
    };
    for (const Registered& r : kinds) {
        ASSERT_NE(r.kind, nullptr);
        std::vector<std::string> fields, operations;
        for (const FieldInfo& f : r.kind->fields) fields.push_back(f.name);
        for (const auto& [name, op] : r.kind->operations) operations.push_back(name);
        EXPECT_EQ(fields, r.fields) << r.kind->name;
        EXPECT_EQ(operations, r.operations) << r.kind->name;
    }
}

TEST(Pendulum, TurnsAtMoveSpeedTimesTheStepLength) {
    // Frames of 1/32 s: one long step or two short ones each.
    for (float step : {1.0f / 64, 1.0f / 32}) {
        SwingRig r(step, 1.0f / 32);
        Pendulum& p = r.pendulum(640, 60);
        r.h.frames(1);
        EXPECT_FLOAT_EQ(spin(p), 640 * step) << step;
        EXPECT_NEAR(signedDegrees(p.transform().rotation()), 640 * step / 32, 1e-4f) << step;
    }
}

TEST(Pendulum, SwingsBackAndForthBetweenItsLimits) {
    // 100 degrees a second, 1.5625 a step, between -10 and +10 degrees. Starting outside the
    // limits it first turns toward them, whichever side it is on.
    const float kStepTurn = 100.0f / 64;
    for (float start : {0.0f, 20.0f, -20.0f}) {
        SwingRig r;
        Pendulum& p = r.pendulum(6400, 10, start);
        r.h.frames(1);
        if (start > 0) {
            EXPECT_FLOAT_EQ(spin(p), -100) << "clockwise in its first step";
        } else {
            EXPECT_FLOAT_EQ(spin(p), 100) << start;
        }
        r.h.frames(63);  // back inside the limits well within a second

        float lowest = 180, highest = -180;
        int flips = 0;
        float lastSpin = spin(p);
        for (int i = 0; i < 256; ++i) {
            r.h.frames(1);
            const float a = signedDegrees(p.transform().rotation());
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
            if (spin(p) != lastSpin) ++flips;
            lastSpin = spin(p);
            EXPECT_FLOAT_EQ(std::fabs(spin(p)), 100) << start << " frame " << i;
        }
        // Turned within a step of passing a limit (the flip at the lower one comes a step later).
        EXPECT_GT(highest, 10 - kStepTurn) << start;
        EXPECT_LT(highest, 10 + kStepTurn + 1e-3f) << start;
        EXPECT_LT(lowest, -10 + kStepTurn) << start;
        EXPECT_GT(lowest, -10 - 2 * kStepTurn - 1e-3f) << start;
        EXPECT_GE(flips, 16) << start << ": a swing of a little over 0.2 s, for 4 s";
    }
}

TEST(Pendulum, AFlipAtTheUpperLimitActsAtOnceAndOneAtTheLowerLimitAStepLater) {
    SwingRig r;
    Pendulum& p = r.pendulum(6400, 10);
    r.h.frames(1);

    // Heading anticlockwise, past the upper limit: clockwise within the same step.
    p.transform().setRotation(Quat::aboutZ(11));
    p.MovePendulum();
    EXPECT_FLOAT_EQ(spin(p), -100);

    // Heading clockwise, past the lower limit: still clockwise in this step, then anticlockwise.
    p.transform().setRotation(Quat::aboutZ(-11));
    p.MovePendulum();
    EXPECT_FLOAT_EQ(spin(p), -100);
    p.MovePendulum();
    EXPECT_FLOAT_EQ(spin(p), 100);
}

TEST(Pendulum, TheLowerLimitWinsWhenBothLimitsAreCrossed) {
    SwingRig r;
    Pendulum& p = r.pendulum(6400, 10);
    p.leftAngle = limit(5);
    p.rightAngle = limit(-5);  // z = 0 is above the upper and below the lower limit
    r.h.frames(1);
    p.transform().setRotation(Quat::identity());
    p.CheckMoveDirection();
    p.MovePendulum();
    EXPECT_FLOAT_EQ(spin(p), 100);
}

namespace {

// An axe hanging from its pendulum at (x, 0), solid or a trigger.
struct AxeRig : WorldRig {
    PendulumAxe& axe(float x, bool solid) {
        Object& root = h.object("Pendulum");
        root.transform.setPosition({x, 0, 0});
        h.create(root);
        pendulum = root.ref();
        Object& blade = area("Blade", x, 0, 1, 1, solid, &root);
        blade.transform.setRotation(Quat::aboutZ(25));
        PendulumAxe& a = blade.addComponent<PendulumAxe>();
        a.damageAxe = 1;
        a.maxAxeHealth = 5;
        a.axeHurtPS = marker("AxeHurt");
        a.pendullumDestroy = root.ref();
        a.healthBar = blade.addComponent<Image>().self<Image>();
        h.create(blade);
        return a;
    }
    Ref<Object> pendulum;
};

}  // namespace

TEST(PendulumAxe, HurtsTheCharacterOncePerContactBegin) {
    // The character has 3 health and a second (64 frames) of invincibility after each hurt.
    for (bool solid : {false, true}) {
        AxeRig r;
        r.axe(1.2f, solid);
        r.h.frames(1);
        r.joystick->setAxes(1, 0);
        int firstHurt = -1;
        for (int i = 0; i < 40 && firstHurt < 0; ++i) {
            r.h.frames(1);
            if (r.health->currentHealth < 3) firstHurt = i;
        }
        ASSERT_GE(firstHurt, 0) << (solid ? "solid" : "trigger");
        EXPECT_FLOAT_EQ(r.health->currentHealth, 2);
        if (!solid) {
            // Stand inside the blade: the contact goes on without a new beginning.
            r.joystick->setAxes(0, 0);
            r.place(1.2f, 0);
        }
        r.h.frames(150);  // over twice the invincibility
        EXPECT_FLOAT_EQ(r.health->currentHealth, 2) << (solid ? "solid" : "trigger");
        EXPECT_EQ(r.audio->playerHurtAudio->playCount(), 1);
    }
}

TEST(PendulumAxe, TakesShotsUntilItsHealthIsGoneThenCountsAKillAndRemovesThePendulum) {
    AxeRig r;
    PendulumAxe& a = r.axe(4, true);
    r.h.frames(1);
    const int coins = r.purse->currentCoins;

    a.DamageAxe(2);
    EXPECT_FLOAT_EQ(a.healthBar->fillAmount, 0.6f);
    ASSERT_EQ(r.count("AxeHurt"), 1);
    Object* effect = r.first("AxeHurt");
    EXPECT_EQ(effect->transform.position(), (Vec3{4, 0, 0}));
    EXPECT_NEAR(effect->transform.rotation().angleZ(), 25, 1e-3f);
    EXPECT_EQ(r.audio->playerDeathAudio->playCount(), 0);
    EXPECT_EQ(r.purse->enemiesKilled, 0);

    // More than is left: an empty bar, the death cue and a kill.
    a.DamageAxe(10);
    EXPECT_FLOAT_EQ(a.healthBar->fillAmount, 0);
    EXPECT_EQ(r.audio->playerDeathAudio->playCount(), 1);
    EXPECT_EQ(r.purse->enemiesKilled, 1);

    // A hit in the fifth of a second before the pendulum goes repeats all of it.
    r.h.frames(6);
    ASSERT_TRUE(r.pendulum.alive());
    a.DamageAxe(1);
    EXPECT_EQ(r.audio->playerDeathAudio->playCount(), 2);
    EXPECT_EQ(r.purse->enemiesKilled, 2);
    EXPECT_EQ(r.count("AxeHurt"), 3);

    r.h.frames(7);  // 13 frames: just past 0.2 s after the lethal hit
    EXPECT_FALSE(r.pendulum.alive());
    EXPECT_EQ(r.purse->currentCoins, coins);
}

TEST(PendulumCenter, GlidesAShareOfTheWayLeftEachFrameAndNeverOvershoots) {
    WorldRig r;
    Object& target = r.h.object("Target");
    target.transform.setPosition({8, -4, 2});
    r.h.create(target);

    Object& o = r.h.object("Centre");
    PendulumCenter& c = o.addComponent<PendulumCenter>();
    c.goingSpeed = 8;  // an eighth of the way each 1/64 s frame
    c.movePos = target.ref();
    r.h.create(o);
    r.h.frames(1);
    EXPECT_EQ(o.transform.position(), (Vec3{1, -0.5f, 0.25f}));
    r.h.frames(1);
    EXPECT_EQ(o.transform.position(), (Vec3{1.875f, -0.9375f, 0.46875f}));

    c.goingSpeed = 1000;  // more than the whole way in a frame: it stops on the point
    r.h.frames(1);
    EXPECT_EQ(o.transform.position(), (Vec3{8, -4, 2}));
    r.h.frames(3);
    EXPECT_EQ(o.transform.position(), (Vec3{8, -4, 2}));
}

namespace {

struct TriggerRig : WorldRig {
    TriggerRig() {
        Probe& hidden = h.probed("HiddenPendulum");
        hidden.object().setActive(false);
        h.create(hidden.object());
        pendulum = &hidden.object();

        Object& area = this->area("PendulumTrigger", 4, 4, 1, 1);
        trigger = &area.addComponent<PendulumTrigger>();
        trigger->pendulum = pendulum->ref();
        h.create(area);
        h.frames(1);
    }
    // Something tagged `tag` put inside the trigger.
    Object& into(const std::string& tag) {
        Object& o = mover(tag, tag, 4, 4);
        return o;
    }
    Collider& collider() const { return *trigger->getComponent<Collider>(); }

    Object* pendulum = nullptr;
    PendulumTrigger* trigger = nullptr;
};

}  // namespace

TEST(PendulumTrigger, AShotSwitchesThePendulumOnAndTheTriggerOffAMomentLater) {
    TriggerRig r;
    Ref<Object> first = r.into("PlayerBullet").ref();
    Ref<Object> second = r.into("PlayerBullet").ref();  // both in the same step
    r.h.frames(1);
    EXPECT_TRUE(r.pendulum->activeSelf());
    EXPECT_EQ(Probe::traceOf("HiddenPendulum.create").size(), 1u);
    EXPECT_FALSE(r.collider().enabled());
    r.h.frames(2);  // 0.01 s later
    EXPECT_FALSE(r.trigger->object().activeSelf());
    EXPECT_TRUE(r.pendulum->activeSelf());
    EXPECT_TRUE(first.alive()) << "the shots fly on";
    EXPECT_TRUE(second.alive());
    EXPECT_EQ(r.h.world().routineCount(), 0);
}

TEST(PendulumTrigger, IgnoresEverythingButPlayerShots) {
    TriggerRig r;
    for (const char* tag : {"Player", "Enemy", "EnemyBullet", "playerBullet"}) r.into(tag);
    r.h.frames(5);
    EXPECT_FALSE(r.pendulum->activeSelf());
    EXPECT_TRUE(r.trigger->object().activeSelf());
    EXPECT_TRUE(r.collider().enabled());
}

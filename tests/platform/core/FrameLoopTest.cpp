// The frame loop: the order of one frame, creation order, onCreate/onStart timing, switching
// objects off and on, destruction, the time scale and the frame-time cap.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::noteEveryFrame;
using test::Probe;
using test::unitSprite;
using Trace = std::vector<std::string>;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    // Reached for a value outside the named phases; with no default in the switch, compilers can
    // warn when a new phase is not handled.
    return "?";
}

}  // namespace

TEST(FrameLoop, OneFrameRunsInputStartsStepsFrameRoutinesVisibilityThenDestruction) {
    Harness h;
    h.camera();
    Probe& p = h.probed("P");
    p.object().addComponent<SpriteRenderer>().sprite = unitSprite();
    int frame = 0;
    p.hook = [&](Probe& self, std::string_view moment) {
        // The routine runs up to its first wait inside startRoutine, so "P.routine" follows
        // "P.start" at once in the first frame; in the second it comes after the frame pass.
        if (moment == "start") self.startRoutine(noteEveryFrame(&self));
        if (moment == "step") self.note(std::string("touch ") + phaseName(self.world().input().touch(0).phase));
        // The count goes up only at the "frame" moment, because && stops before it at the others.
        if (moment == "frame" && ++frame == 2) {
            self.transform().setPosition({100, 0, 0});  // out of view: seen last frame, not now
            self.world().destroy(self.object());
        }
    };
    h.create(p.object());
    // The touch is put down before the first frame and not lifted, so the step of frame one reads
    // Began and that of frame two Stationary.
    h.down(0, 10, 10);
    h.frames(2);
    EXPECT_EQ(Probe::trace(), (Trace{"P.create", "P.start", "P.routine", "P.step", "P.touch Began", "P.frame", "P.step",
                                     "P.touch Stationary", "P.frame", "P.routine", "P.invisible", "P.destroy"}));
}

TEST(FrameLoop, ComponentsAreCalledInCreationOrder) {
    Harness h;
    Probe& c = h.probed("C");
    Probe& a = h.probed("A");
    Probe& b = h.probed("B");
    h.create(c.object());
    h.create(a.object());
    h.create(b.object());
    // A second component on A, made after B: it comes after B.
    auto late = std::make_shared<Probe>();
    // The label is set before the component is added: A is already created, so addComponent calls
    // onCreate at once and the trace line needs the name.
    late->label = "A2";
    a.object().addComponent(late, Kind::of<Probe>());
    EXPECT_EQ(Probe::trace(), (Trace{"C.create", "A.create", "B.create", "A2.create"}));
    Probe::trace().clear();
    h.frames(1);
    EXPECT_EQ(Probe::trace(), (Trace{"C.start", "A.start", "B.start", "A2.start", "C.step", "A.step", "B.step",
                                     "A2.step", "C.frame", "A.frame", "B.frame", "A2.frame"}));
}

TEST(FrameLoop, CallsKeepCreationOrderAsComponentsComeAndGo) {
    Harness h;
    // Pointers to destroyed probes stay in the list so that the indices keep their meaning (4 is
    // E, 6 is G). Entries whose objects are gone must not be followed.
    std::vector<Probe*> probes;
    auto add = [&](const std::string& name) {
        Probe& p = h.probed(name);
        p.object().addComponent<SpriteRenderer>();  // leaves onStep and onFrame out: dropped from the calls
        h.create(p.object());
        probes.push_back(&p);
        return &p;
    };
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) add(name);
    auto framesThisFrame = [] {
        // Takes the calls of all probes, keeps those of the frame pass and clears the trace, so
        // each check sees just the frames run since the one before.
        Trace calls = Probe::traceOf("");
        std::erase_if(calls, [](const std::string& line) { return !line.ends_with(".frame"); });
        Probe::trace().clear();
        return calls;
    };
    // Each frame some go and, in the frame pass, one more comes: the rest keep their order and
    // the new one is called from the next frame, after every older one.
    const auto goes = [&h](Probe& self, std::string_view moment) {
        if (moment == "frame") h.world().destroy(self.object());
    };
    probes[1]->hook = goes;
    probes[3]->hook = goes;
    probes[0]->hook = [&](Probe&, std::string_view moment) {
        // add() makes the list seven long, so this condition holds once and later frames bring no
        // further probe.
        if (moment == "frame" && probes.size() == 6) add("G");
    };
    h.frames(1);
    // B and D ask for their destruction during this pass and yet D, E and F are still called; G,
    // added by A in the same pass, is not called until the next frame.
    EXPECT_EQ(framesThisFrame(), (Trace{"A.frame", "B.frame", "C.frame", "D.frame", "E.frame", "F.frame"}));
    probes[4]->hook = goes;
    h.frames(1);
    EXPECT_EQ(framesThisFrame(), (Trace{"A.frame", "C.frame", "E.frame", "F.frame", "G.frame"}));
    probes[0]->hook = goes;
    probes[6]->hook = goes;
    h.frames(1);
    EXPECT_EQ(framesThisFrame(), (Trace{"A.frame", "C.frame", "F.frame", "G.frame"}));
    h.frames(2);
    EXPECT_EQ(framesThisFrame(), (Trace{"C.frame", "F.frame", "C.frame", "F.frame"}));
    EXPECT_EQ(h.world().roots().size(), 2u);
}

TEST(FrameLoop, CopySpawnedDuringAStepStartsBeforeTheNextStepAndSeesFieldsSetAfterSpawn) {
    WorldSettings s = Harness::defaultSettings();
    // 0.04 s at 0.02 s a step gives two steps, so there is a second step in the same frame before
    // which the copy must start.
    s.headlessFrameTime = 0.04f;  // two steps a frame
    Harness h(s);
    auto shot = h.makeTemplate("Shot");
    shot->root->addComponent<Probe>().label = "Shot";
    Probe& spawner = h.probed("Spawner");
    bool spawned = false;
    spawner.hook = [&](Probe& self, std::string_view moment) {
        // Without the flag the frame's second step would spawn another copy.
        if (moment != "step" || spawned) return;
        spawned = true;
        Ref<Object> copy = self.world().spawn(*shot, {}, {});
        // onCreate has already run inside spawn, but onStart waits until this step is over, so it
        // sees the 7.
        copy->getComponent<Probe>()->value = 7;
    };
    // The copy does not exist yet and cannot be given a hook of its own, so this one is called for
    // all probes and picks the copy by its label.
    Probe::everyProbe = [](Probe& p, std::string_view moment) {
        if (p.label == "Shot" && moment == "start") p.note("saw " + std::to_string(p.value));
    };
    h.create(spawner.object());
    h.frames(1);
    EXPECT_EQ(Probe::trace(), (Trace{"Spawner.create", "Spawner.start", "Spawner.step", "Shot.create", "Shot.start",
                                     "Shot.saw 7", "Spawner.step", "Shot.step", "Spawner.frame", "Shot.frame"}));
}

TEST(FrameLoop, SwitchedOffObjectsAreCreatedWhenFirstSwitchedOnAndNeverTwice) {
    Harness h;
    Object& root = h.object("Root");
    Probe& off = h.probed("Off", &root);
    off.object().setActive(false);
    h.create(root);
    h.frames(2);
    EXPECT_TRUE(Probe::traceOf("Off").empty());

    off.object().setActive(true);
    EXPECT_EQ(Probe::trace(), Trace{"Off.create"});  // at once, inside setActive
    h.frames(1);
    off.object().setActive(false);
    h.frames(1);
    // Switching on for the second time brings back the steps and frames but neither onCreate nor
    // onStart, so the whole trace holds one of each.
    off.object().setActive(true);
    h.frames(1);
    EXPECT_EQ(Probe::trace(), (Trace{"Off.create", "Off.start", "Off.step", "Off.frame", "Off.step", "Off.frame"}));
}

TEST(FrameLoop, SwitchingAnObjectOnBeforeItIsCreatedDoesNotCreateIt) {
    Harness h;
    Probe& p = h.probed("Built");
    p.object().setActive(false);
    // The object has not been handed to create() yet, so switching it on calls nothing; the one
    // onCreate comes from create() below.
    p.object().setActive(true);
    EXPECT_TRUE(Probe::trace().empty());
    h.create(p.object());
    EXPECT_EQ(Probe::trace(), Trace{"Built.create"});
}

TEST(FrameLoop, ComponentAddedWhileSwitchedOffIsCreatedWhenSwitchedOn) {
    Harness h;
    Probe& first = h.probed("O");
    h.create(first.object());
    first.object().setActive(false);
    Probe& added = first.object().addComponent<Probe>();
    // Labelling after the add is early enough here: the object is off, so onCreate waits for
    // setActive(true).
    added.label = "Added";
    h.frames(1);
    EXPECT_TRUE(Probe::traceOf("Added").empty());
    first.object().setActive(true);
    h.frames(1);
    EXPECT_EQ(Probe::traceOf("Added"), (Trace{"Added.create", "Added.start", "Added.step", "Added.frame"}));
    EXPECT_EQ(Probe::traceOf("O.create").size(), 1u);
}

TEST(FrameLoop, OnCreateThatSwitchesItsObjectOffHoldsBackTheNextComponent) {
    Harness h;
    Probe& a = h.probed("O");
    Probe& b = a.object().addComponent<Probe>();
    b.label = "Second";
    // Switching off from within onCreate stops the walk over the object's components, so "Second"
    // waits until the object is switched on again.
    a.hook = [](Probe& self, std::string_view moment) {
        if (moment == "create") self.object().setActive(false);
    };
    a.object().addComponent<Camera>();
    h.create(a.object());
    EXPECT_EQ(Probe::trace(), Trace{"O.create"});
    a.hook = nullptr;
    a.object().setActive(true);
    EXPECT_EQ(Probe::trace(), (Trace{"O.create", "Second.create"}));
    // The object's components are created in two goes, before and after the switch; a count of 2
    // would mean that the camera had been entered in both.
    EXPECT_EQ(h.world().cameras().size(), 1u);  // joined the scene once
    h.world().destroy(a.object());
    h.frames(1);
    EXPECT_TRUE(h.world().cameras().empty());
}

TEST(FrameLoop, DestroyTakesEffectAtTheEndOfTheFrameWithDescendants) {
    Harness h;
    Probe& parent = h.probed("Parent");
    Probe& child = h.probed("Child", &parent.object());
    parent.object().addComponent<Rigidbody>();
    parent.hook = [](Probe& self, std::string_view moment) {
        if (moment == "start") self.startRoutine(noteEveryFrame(&self));
        // The destruction is asked for in the parent's frame call, before the child has had its
        // own; the trace shows "Child.frame" still coming ahead of both onDestroy calls.
        if (moment == "frame") self.world().destroy(self.object());
    };
    h.create(parent.object());
    b2World& box2d = h.world().physics().box2d();
    // The Rigidbody has its Box2D body as soon as create() returns, before a frame has run; the
    // count falls to 0 when the tree is destroyed.
    EXPECT_EQ(box2d.GetBodyCount(), 1);
    Ref<Object> ref = parent.object().ref();
    Ref<Object> childRef = child.object().ref();
    h.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(h.world().routineCount(), 0);
    EXPECT_EQ(box2d.GetBodyCount(), 0);
    EXPECT_TRUE(h.world().roots().empty());
    // Destroyed after the frame pass of both; the routine, due next frame, never resumes.
    Trace tail(Probe::trace().end() - 4, Probe::trace().end());
    EXPECT_EQ(tail, (Trace{"Parent.frame", "Child.frame", "Parent.destroy", "Child.destroy"}));
    h.frames(2);
    EXPECT_EQ(Probe::traceOf("Parent.routine").size(), 1u);
}

struct DelayCase {
    std::vector<float> delays;  // asked in this order
    // Destruction comes at the end of the frame in which the delay is reached: 0.1 s is reached in
    // the fifth frame of 0.02 s, so the object outlives 4. A delay of 0 ends it with the first
    // frame, so it outlives 0.
    int framesAlive;            // frames of 0.02 s after which it is still there
};

// GoogleTest uses this to print the parameter of a failing case; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const DelayCase& c) {
    out << "delays";
    for (float d : c.delays) out << ' ' << d;
    return out << ", alive for " << c.framesAlive << " frames";
}

class DelayedDestroy : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayedDestroy, TheEarliestTimeAskedWins) {
    Harness h;
    Object& o = h.object("O");
    h.create(o);
    // The requests are all made before a frame runs, so their delays count from the same moment
    // and can be compared directly.
    for (float d : GetParam().delays) h.world().destroy(o, d);
    Ref<Object> ref = o.ref();
    h.frames(GetParam().framesAlive);
    // With framesAlive 0 no frame has run yet, so this also checks that destroy() with no delay
    // leaves the object in place until a frame ends.
    EXPECT_TRUE(ref);
    h.frames(1);
    EXPECT_FALSE(ref);
}

// The pair 1.0 and 0.1 is asked in both orders: a later request may bring the end forward but must
// not put it off.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroy,
                         testing::Values(DelayCase{{0}, 0}, DelayCase{{0.1f}, 4}, DelayCase{{1.0f, 0.1f}, 4},
                                         DelayCase{{0.1f, 1.0f}, 4}, DelayCase{{0.5f, 0}, 0}));

TEST(FrameLoop, TimeScaleZeroStopsStepsClockWaitsAndDelayedDestructionButNotFrames) {
    Harness h;
    Probe& p = h.probed("P");
    int waited = 0, framesWaited = 0;
    struct Waits {
        // The pointer is a parameter, so it is copied into the coroutine's own state and lasts
        // through its waits; the captures of a lambda would stay in the lambda object and could be
        // gone when it resumes.
        static Routine seconds(int* count) {
            co_await wait(0.1f);
            ++*count;
        }
        static Routine frames(int* count) {
            for (;;) {
                co_await nextFrame();
                ++*count;
            }
        }
    };
    Object& doomed = h.object("Doomed");
    Ref<Object> doomedRef = doomed.ref();  // a plain object is freed with its destruction
    h.create(p.object());
    h.create(doomed);
    p.startRoutine(Waits::seconds(&waited));
    p.startRoutine(Waits::frames(&framesWaited));
    h.world().destroy(doomed, 0.1f);
    // Uses up 0.04 s of both 0.1 s delays and resumes the frame routine twice.
    h.frames(2);
    float clock = h.time().clock();
    Probe::trace().clear();

    h.time().setTimeScale(0);
    h.frames(20);
    EXPECT_FLOAT_EQ(h.time().clock(), clock);
    EXPECT_TRUE(Probe::traceOf("P.step").empty());
    EXPECT_EQ(Probe::traceOf("P.frame").size(), 20u);
    // 2 frames before the stop and 20 during it: waiting for the next frame does not depend on the
    // clock.
    EXPECT_EQ(framesWaited, 22);
    EXPECT_EQ(waited, 0);
    EXPECT_TRUE(doomedRef);

    h.time().setTimeScale(1);
    // The clock goes on from 0.04 s to 0.08 s, still short of 0.1 s; the one frame after that
    // reaches it, ending the wait and destroying the object.
    h.frames(2);
    EXPECT_EQ(waited, 0);
    h.frames(1);
    EXPECT_EQ(waited, 1);
    EXPECT_FALSE(doomedRef);
}

TEST(FrameLoop, FrameTimeIsCappedAtAThirdOfASecond) {
    Harness h;
    Probe& p = h.probed("P");
    float seenInFrame = 0, seenInStep = 0;
    p.hook = [&](Probe& self, std::string_view moment) {
        if (moment == "frame") seenInFrame = self.world().time().deltaTime();
        // During a step deltaTime() gives the length of the step, and in the frame pass that of
        // the frame, so the two moments are recorded apart.
        if (moment == "step") seenInStep = self.world().time().deltaTime();
    };
    h.create(p.object());
    h.world().runFrame(2.0f);
    EXPECT_FLOAT_EQ(seenInFrame, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(seenInStep, 0.02f);
    EXPECT_NEAR(h.time().clock(), 1.0f / 3.0f, 1e-6);
    EXPECT_EQ(Probe::traceOf("P.step").size(), 16u);  // 0.333 s holds 16 whole steps

    // A fast time scale does not lift the cap.
    h.time().setTimeScale(3);
    // 0.25 s is below the cap until it is scaled: 0.25 * 3 = 0.75 s, which is cut to a third, so
    // the cap applies to the scaled time.
    h.world().runFrame(0.25f);
    EXPECT_FLOAT_EQ(seenInFrame, 1.0f / 3.0f);
}

TEST(FrameLoop, SceneLoadReplacesAllButKeptObjectsAtTheEndOfTheFrame) {
    Harness h;
    Probe& kept = h.probed("Kept");
    Probe& gone = h.probed("Gone");
    h.create(kept.object());
    h.create(gone.object());
    h.world().keepAcrossScenes(kept.object());
    // Taken while the object lives, since the plain reference must not be used once the scene load
    // has freed it.
    Ref<Probe> goneRef = gone.self<Probe>();
    // Starts at a value that no load here asks for, so a 2 below proves that the builder ran and
    // was given the requested index.
    int built = -1;
    h.world().setSceneBuilder([&](World& w, int index) {
        built = index;
        Object& o = w.newObject("New");
        w.create(o);
    });
    gone.hook = [&](Probe& self, std::string_view moment) {
        // This only asks for the load: the running frame is finished first, and then the old
        // objects go and the builder is called.
        if (moment == "frame") self.world().requestSceneLoad(2);
    };
    h.frames(1);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(h.world().sceneIndex(), 2);
    EXPECT_FALSE(kept.isDestroyed());
    EXPECT_FALSE(goneRef);
    EXPECT_NE(h.world().find("New"), nullptr);
    EXPECT_EQ(h.world().find("Gone"), nullptr);
}

TEST(FrameLoop, DestroyingATreeOfPlainObjectsFreesEveryLevel) {
    Harness h;
    Object& top = h.object("Top");
    Object& middle = h.object("Middle", &top);
    Object& leaf = h.object("Leaf", &middle);
    h.create(top);
    // Weak pointers do not keep the records alive, so expiry shows that the last owner of each
    // level has let go. The references above dangle after the frame and must not be used.
    std::weak_ptr<Object> records[] = {top.shared_from_this(), middle.shared_from_this(), leaf.shared_from_this()};
    h.world().destroy(top);
    h.frames(1);
    for (const auto& r : records) EXPECT_TRUE(r.expired());
    EXPECT_TRUE(h.world().roots().empty());
}

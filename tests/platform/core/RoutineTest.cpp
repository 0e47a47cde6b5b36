// Timed routines: first steps at once, waits in game time and frames, several per object in
// start order, and their end with the object.
#include <gtest/gtest.h>

#include <cmath>

#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;
using Trace = std::vector<std::string>;

namespace {

// Sets *flag when the routine's frame is freed, whether it finished or was ended.
struct Sentinel {
    bool* flag;
    ~Sentinel() { *flag = true; }
};

// The pointers are copied into the routine's frame, but what they point to is not, so the caller's
// variables must live until the routine has ended.
Routine countAfterWait(float seconds, int* count, std::uint64_t* frame) {
    co_await wait(seconds);
    ++*count;
    *frame = World::current().time().frameCount();
}

// The name is taken by value so that it lives in the routine's frame. A reference to the caller's
// temporary would dangle after the first suspension.
Routine noteForever(Probe* p, std::string name) {
    for (;;) {
        p->note(name);
        co_await nextFrame();
    }
}

Routine switchOwnObjectOff(Probe* p, bool* freed) {
    Sentinel s{freed};
    p->note("before");
    p->object().setActive(false);
    p->note("after");
    co_await nextFrame();
    p->note("finished");
}

// The loop has no exit, so the sentinel can fire only when the routine is ended from outside.
Routine waitForever(bool* freed) {
    Sentinel s{freed};
    for (;;) co_await wait(1);
}

}  // namespace

TEST(Routine, FirstStepsRunInsideStartRoutine) {
    Harness h;
    Probe& p = h.probed("P");
    h.create(p.object());
    // No frame is run here: the body has to reach its first co_await before startRoutine returns.
    p.startRoutine(noteForever(&p, "first"));
    EXPECT_EQ(Probe::trace(), (Trace{"P.create", "P.first"}));
}

struct WaitCase {
    float seconds;
    std::uint64_t resumeFrame;  // frames of 0.02 s, started at clock 0 before frame 1
};

class RoutineWait : public testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWait, ResumesAtTheFirstRoutinePassWhoseClockReachesTheEnd) {
    Harness h;
    Probe& p = h.probed("P");
    h.create(p.object());
    int count = 0;
    std::uint64_t frame = 0;
    p.startRoutine(countAfterWait(GetParam().seconds, &count, &frame));
    // Three frames beyond the expected one let a late resume still record its frame, so the
    // failure shows how late it was.
    h.frames(static_cast<int>(GetParam().resumeFrame) + 3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(frame, GetParam().resumeFrame);
}

// The clock reads 0.02 s in frame 1 and 0.04 s in frame 2, so a wait of 0.03 s ends in frame 2.
// Waits of 0.1 and 1 s end exactly on frames 5 and 50, where rounding must not cost an extra
// frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWait,
                         testing::Values(WaitCase{0, 1}, WaitCase{0.02f, 1}, WaitCase{0.03f, 2}, WaitCase{0.05f, 3},
                                         WaitCase{0.1f, 5}, WaitCase{1.0f, 50}),
                         [](const auto& info) {
                             // Rounding is needed because a float such as 0.03f times 1000 need
                             // not be exactly 30, and plain truncation could give 29.
                             return "wait" + std::to_string(std::lround(info.param.seconds * 1000)) + "ms";
                         });

TEST(Routine, AWaitStartedDuringAFrameIsMeasuredFromTheClockThen) {
    Harness h;
    Probe& p = h.probed("P");
    int count = 0;
    std::uint64_t frame = 0;
    p.hook = [&](Probe& self, std::string_view moment) {
        if (moment == "frame" && self.world().time().frameCount() == 10)
            self.startRoutine(countAfterWait(0.1f, &count, &frame));
    };
    h.create(p.object());
    h.frames(20);
    EXPECT_EQ(frame, 15u);  // clock 0.2 at frame 10, 0.3 at frame 15
}

// The routine starts during frame 1's "frame" call and notes itself at once. The routine pass of
// that same frame must not resume it, so the second note comes only after frame 2's "frame" call.
TEST(Routine, NextFrameResumesInTheNextFramesRoutinePass) {
    Harness h;
    Probe& p = h.probed("P");
    p.hook = [](Probe& self, std::string_view moment) {
        if (moment == "frame" && self.world().time().frameCount() == 1)
            self.startRoutine(noteForever(&self, "routine"));
    };
    h.create(p.object());
    h.frames(2);
    EXPECT_EQ(Probe::trace(),
              (Trace{"P.create", "P.start", "P.step", "P.frame", "P.routine", "P.step", "P.frame", "P.routine"}));
}

TEST(Routine, SeveralOnOneObjectResumeInTheOrderTheyStarted) {
    Harness h;
    Probe& p = h.probed("P");
    Probe& q = h.probed("Q");
    h.create(p.object());
    h.create(q.object());
    p.startRoutine(noteForever(&p, "b"));
    q.startRoutine(noteForever(&q, "c"));
    p.startRoutine(noteForever(&p, "a"));
    // Each start has already left a note, so the trace is cleared to leave only what the coming
    // frame resumes.
    Probe::trace().clear();
    h.frames(1);
    EXPECT_EQ(Probe::traceOf("P.a").size(), 1u);
    Trace routines;
    for (const auto& line : Probe::trace())
        if (line == "P.a" || line == "P.b" || line == "Q.c") routines.push_back(line);
    // The order is that of the starts across all objects: P's two routines are not grouped
    // together, and neither are the notes sorted by name.
    EXPECT_EQ(routines, (Trace{"P.b", "Q.c", "P.a"}));
}

TEST(Routine, RoutinesOfASwitchedOffObjectGoOnInGameTime) {
    Harness h;
    Object& parent = h.object("Parent");
    Probe& child = h.probed("Child", &parent);
    h.create(parent);
    bool freed = false;
    int count = 0;
    std::uint64_t frame = 0;
    child.startRoutine(waitForever(&freed));
    child.startRoutine(noteForever(&child, "routine"));
    child.startRoutine(countAfterWait(0.5f, &count, &frame));
    parent.setActive(false);  // an ancestor: the child's routines go on all the same
    EXPECT_EQ(h.world().routineCount(), 3);
    h.frames(3);
    // One note comes from the start itself and three from the frames run while the parent is off.
    EXPECT_EQ(Probe::traceOf("Child.routine").size(), 4u);
    EXPECT_TRUE(Probe::traceOf("Child.frame").empty());  // its calls stop
    // Waits count game time as any other's: nothing while paused, then due on time.
    h.time().setTimeScale(0);
    h.seconds(1);
    EXPECT_EQ(count, 0);
    h.time().setTimeScale(1);
    // 0.06 s had passed before the pause, so another 0.5 s carries the clock past the end of the
    // wait.
    h.seconds(0.5f);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(freed);
    h.world().destroy(parent);
    h.frames(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(h.world().routineCount(), 0);
}

TEST(Routine, ARoutineThatSwitchesItsOwnObjectOffRunsOn) {
    Harness h;
    Probe& p = h.probed("P");
    h.create(p.object());
    bool freed = false;
    p.startRoutine(switchOwnObjectOff(&p, &freed));
    EXPECT_FALSE(freed);
    // The object is still off in this frame, yet the routine resumes, runs to its end and frees
    // its frame.
    h.frames(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(Probe::traceOf("P.before").size(), 1u);
    EXPECT_EQ(Probe::traceOf("P.after").size(), 1u);
    EXPECT_EQ(Probe::traceOf("P.finished").size(), 1u);
}

TEST(Routine, DestroyEndsRoutinesAndFreesTheirFrames) {
    Harness h;
    Probe& p = h.probed("P");
    h.create(p.object());
    bool freed = false;
    p.startRoutine(waitForever(&freed));
    h.world().destroy(p.object());
    EXPECT_FALSE(freed);  // destruction waits for the end of the frame
    h.frames(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(h.world().routineCount(), 0);
}

// A start on a switched-off object is dropped, not postponed: even the first step is left out, and
// switching the object on again does not bring it back. A routine already running when its object
// goes off carries on instead.
TEST(Routine, AStartOnASwitchedOffObjectRunsNothing) {
    Harness h;
    Probe& p = h.probed("P");
    h.create(p.object());
    p.object().setActive(false);
    p.startRoutine(noteForever(&p, "routine"));
    EXPECT_EQ(h.world().routineCount(), 0);
    p.object().setActive(true);
    h.frames(2);
    EXPECT_TRUE(Probe::traceOf("P.routine").empty());
}

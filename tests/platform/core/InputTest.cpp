// Touches: phases frame by frame, their order, the carry of an unseen began into a frame with a
// step, and button presses by touches.
#include <gtest/gtest.h>

#include <chrono>

#include "support/Harness.h"

using namespace dustup;
using test::Harness;
using test::Probe;
using Phases = std::vector<TouchPhase>;

namespace {

// The phases come in the order of the touch list, so the checks below test order and phase
// together.
Phases phases(const Input& input) {
    Phases out;
    for (const Touch& t : input.touches()) out.push_back(t.phase);
    return out;
}

}  // namespace

TEST(Touch, PhasesFollowTheFingerAndEndedTouchesAreGoneNextFrame) {
    Harness h;
    const Input& in = h.world().input();
    h.down(1, 100, 100);
    h.frames(1);
    EXPECT_EQ(phases(in), Phases{TouchPhase::Began});
    h.frames(1);
    EXPECT_EQ(phases(in), Phases{TouchPhase::Stationary});
    h.move(1, 120, 100);
    h.frames(1);
    // A move shows for one frame only; with no further move the touch is stationary again in the
    // next.
    EXPECT_EQ(phases(in), Phases{TouchPhase::Moved});
    EXPECT_FLOAT_EQ(in.touch(0).position.x, 120);
    h.frames(1);
    EXPECT_EQ(phases(in), Phases{TouchPhase::Stationary});
    h.up(1);
    h.frames(1);
    // An ended touch stays listed for one frame so that it can be seen, and is dropped in the one
    // after. A cancelled touch does the same.
    EXPECT_EQ(phases(in), Phases{TouchPhase::Ended});
    h.frames(1);
    EXPECT_EQ(in.touchCount(), 0);

    h.down(2, 5, 5);
    h.frames(1);
    h.cancel(2);
    h.frames(1);
    EXPECT_EQ(phases(in), Phases{TouchPhase::Cancelled});
    h.frames(1);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Touch, AQuickTapBetweenFramesStillBeginsAndEnds) {
    Harness h;
    h.down(0, 10, 10);
    // Both events arrive before any frame. The end is held back one frame, or the began would
    // never be seen.
    h.up(0);
    h.frames(1);
    EXPECT_EQ(phases(h.world().input()), Phases{TouchPhase::Began});
    h.frames(1);
    EXPECT_EQ(phases(h.world().input()), Phases{TouchPhase::Ended});
    h.frames(1);
    EXPECT_EQ(h.world().input().touchCount(), 0);
}

TEST(Touch, TouchZeroIsTheFingerDownLongest) {
    Harness h;
    const Input& in = h.world().input();
    // The finger with the higher id goes down first, so a list sorted by id would fail the checks
    // below.
    h.down(7, 1, 1);
    h.frames(1);
    h.down(3, 2, 2);
    h.frames(1);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 7);
    EXPECT_EQ(in.touch(1).fingerId, 3);
    EXPECT_EQ(phases(in), (Phases{TouchPhase::Stationary, TouchPhase::Began}));
    h.up(7);
    // The first frame lists finger 7 as ended, the second drops it, and finger 3 moves up to index
    // 0.
    h.frames(2);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 3);
}

// A finger is found in constant time: a frame with 200,000 taps (a finger put down and lifted,
// each a new id) and fingers kept down across the compaction of the next frame. With a search
// through the fingers this frame took half a minute.
TEST(Touch, AFrameOfManyFingersIsFoundFingerByFinger) {
    Harness h;
    Input& in = h.world().input();
    constexpr int kTaps = 200'000;
    const auto start = std::chrono::steady_clock::now();
    in.fingerDown(-1, {5, 5});
    for (int id = 0; id < kTaps; ++id) {
        in.fingerDown(id, {1, 1});
        in.fingerUp(id);
    }
    in.fingerDown(-2, {6, 6});
    h.frames(1);
    EXPECT_EQ(in.touchCount(), kTaps + 2);
    h.frames(1);  // the taps ended: only the two held fingers are left, found where they now are
    in.fingerMove(-2, {7, 7});
    in.fingerUp(-1);
    EXPECT_FALSE(in.fingerIsDown(-1));
    EXPECT_TRUE(in.fingerIsDown(-2));
    h.frames(1);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(1).position.x, 7);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// Frames of 0.01 s with steps of 0.02 s: only every second frame holds a step.
class TouchCarry : public testing::Test {
protected:
    static WorldSettings halfStepFrames() {
        WorldSettings s = Harness::defaultSettings();
        s.headlessFrameTime = 0.01f;
        return s;
    }
    Harness h{halfStepFrames()};
    Phases seenBySteps;

    void SetUp() override {
        Probe& driver = h.probed("Driver");
        driver.hook = [this](Probe& self, std::string_view moment) {
            if (moment != "step") return;
            // Notes what each step sees, which can differ from what is listed frame by frame when
            // a frame holds no step.
            for (const Touch& t : self.world().input().touches()) seenBySteps.push_back(t.phase);
        };
        h.create(driver.object());
    }
};

TEST_F(TouchCarry, ABeganInAFrameWithoutAStepIsCarriedIntoTheNextStep) {
    h.down(0, 10, 10);
    h.frames(1);  // no step
    EXPECT_TRUE(seenBySteps.empty());
    h.frames(1);  // step: still began
    EXPECT_EQ(phases(h.world().input()), Phases{TouchPhase::Began});
    // These two frames hold one more step, which sees the touch as stationary: the carried began
    // is not handed to a second step.
    h.frames(2);
    EXPECT_EQ(seenBySteps, (Phases{TouchPhase::Began, TouchPhase::Stationary}));
}

TEST_F(TouchCarry, AnEndedInAFrameWithoutAStepIsCarriedToo) {
    h.down(0, 10, 10);
    // The second of these frames holds the step that sees the began, so only the end is left to
    // carry.
    h.frames(2);
    h.up(0);
    h.frames(1);  // no step
    h.frames(1);  // step sees the end
    EXPECT_EQ(seenBySteps, (Phases{TouchPhase::Began, TouchPhase::Ended}));
    h.frames(1);
    EXPECT_EQ(h.world().input().touchCount(), 0);
}

TEST_F(TouchCarry, NothingIsCarriedWhileTheTimeScaleIsZero) {
    h.time().setTimeScale(0);
    h.down(0, 10, 10);
    h.frames(1);
    h.frames(1);
    // No step will come while time stands still, so a carried began would be repeated in every
    // frame. It gives way to stationary as usual.
    EXPECT_EQ(phases(h.world().input()), Phases{TouchPhase::Stationary});
    EXPECT_TRUE(seenBySteps.empty());
}

namespace {

// A created button of 100 x 50 pixels centred at (200, 100) that counts its presses.
Button& countingButton(Harness& h, int* presses) {
    Object& o = h.object("Button");
    o.transform.setPosition({200, 100, 0});
    Button& b = o.addComponent<Button>();
    b.size = {100, 50, 0};
    // The listener keeps the pointer, so the counter must outlive every frame in which the button
    // can be pressed.
    b.addListener([presses] { ++*presses; });
    h.create(o);
    return b;
}

}  // namespace

struct PressCase {
    // Used as the name of the test case, so it must be unique and made of letters and digits.
    const char* name;
    Vec2 begin, end;
    bool interactable;
    int presses;
};

class ButtonPress : public testing::TestWithParam<PressCase> {};

TEST_P(ButtonPress, ATouchThatBeginsAndEndsOnAnInteractableButtonPressesIt) {
    Harness h;
    int presses = 0;
    Button& b = countingButton(h, &presses);
    b.interactable = GetParam().interactable;
    h.down(0, GetParam().begin.x, GetParam().begin.y);
    // A frame between down and move lets the touch begin at the first position; the release then
    // happens at the second.
    h.frames(1);
    h.move(0, GetParam().end.x, GetParam().end.y);
    h.frames(1);
    h.up(0);
    h.frames(1);
    EXPECT_EQ(presses, GetParam().presses);
    EXPECT_EQ(h.world().input().touchCount(), 1);  // the raw touch is still listed
}

// The button spans x from 150 to 250 and y from 75 to 125. So 230, 110 is on it and x = 400 is
// off, while the corners 150, 75 and 250, 125 count as on.
INSTANTIATE_TEST_SUITE_P(Touches, ButtonPress,
                         testing::Values(PressCase{"OnAndOn", {200, 100}, {230, 110}, true, 1},
                                         PressCase{"OffThenOn", {400, 100}, {200, 100}, true, 0},
                                         PressCase{"OnThenOff", {200, 100}, {400, 100}, true, 0},
                                         PressCase{"NotInteractable", {200, 100}, {200, 100}, false, 0},
                                         PressCase{"OnTheEdge", {150, 75}, {250, 125}, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchCarry, ACarriedTapPressesAButtonOnce) {
    int presses = 0;
    countingButton(h, &presses);
    h.down(0, 200, 100);
    h.frames(2);  // began listed twice: once unseen, once carried
    h.up(0);
    h.frames(3);  // ended listed twice as well
    // A press for each listing of the ended touch would give 2.
    EXPECT_EQ(presses, 1);
}

TEST(ButtonPress, ASwitchedOffButtonIsNotPressed) {
    Harness h;
    int presses = 0;
    Button& b = countingButton(h, &presses);
    h.down(0, 200, 100);
    h.frames(1);
    // Off and on again between began and ended: the button is active at the release, yet it has
    // lost the touch that began on it.
    b.object().setActive(false);
    b.object().setActive(true);
    h.up(0);
    h.frames(1);
    EXPECT_EQ(presses, 0);
}

// Touch-screen touches as the game's fingers, through the input mapper as the window and the
// page hand them over: a lift is an ended touch, a lift the page's touchcancel callback noted
// first is a cancelled one, and a note that no lift of its frame matched is dropped.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frontend/InputMapper.h"
#include "frontend/Renderer.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// One step of a script between two frames.
struct Move {
    enum { Down, Up, NoteCancel, Frame } what;
    SDL_FingerID touch = 0;
};

struct Case {
    const char* name;
    std::vector<Move> moves;
    // The last frame's list: the game's finger (the touches' fingers count from 0 in the order
    // they went down) and its phase.
    std::vector<std::pair<int, TouchPhase>> listed;
};

}  // namespace

TEST(TouchFingers, LiftsEndTouchesAndNotedCancelsCancelThem) {
    using M = Move;
    const Case cases[] = {
        {"a lift", {{M::Down, 7}, {M::Frame}, {M::Up, 7}, {M::Frame}}, {{0, TouchPhase::Ended}}},
        {"a noted cancel",
         {{M::Down, 7}, {M::Frame}, {M::NoteCancel, 7}, {M::Up, 7}, {M::Frame}},
         {{0, TouchPhase::Cancelled}}},
        {"a note for another touch",
         {{M::Down, 7}, {M::Frame}, {M::NoteCancel, 8}, {M::Up, 7}, {M::Frame}},
         {{0, TouchPhase::Ended}}},
        {"a note of an earlier frame",
         {{M::Down, 7}, {M::NoteCancel, 7}, {M::Frame}, {M::Up, 7}, {M::Frame}},
         {{0, TouchPhase::Ended}}},
        {"two touches, the second cancelled",
         {{M::Down, 7}, {M::Down, 9}, {M::Frame}, {M::NoteCancel, 9}, {M::Up, 7}, {M::Up, 9}, {M::Frame}},
         {{0, TouchPhase::Ended}, {1, TouchPhase::Cancelled}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        InputMapper mapper;
        ViewFit fit = ViewFit::forWindow(1280, 720);
        for (const Move& m : c.moves) {
            if (m.what == M::Down) mapper.handle(finger(SDL_FINGERDOWN, m.touch), h.world(), fit);
            if (m.what == M::Up) mapper.handle(finger(SDL_FINGERUP, m.touch), h.world(), fit);
            if (m.what == M::NoteCancel) mapper.touches().noteCancelled(m.touch);
            if (m.what != M::Frame) continue;
            mapper.beforeFrame(h.world());
            h.frames(1);
        }
        std::vector<std::pair<int, TouchPhase>> listed;
        for (const Touch& t : h.world().input().touches()) listed.emplace_back(t.fingerId, t.phase);
        EXPECT_EQ(listed, c.listed);
    }
}

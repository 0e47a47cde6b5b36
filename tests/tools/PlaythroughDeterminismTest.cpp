// The same scripted run gives the same game, frame for frame: level one's playthrough run twice
// in one process places every object at the same spot, second after second.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "session/GameSession.h"
#include "tools/Scenario.h"

using namespace dustup;

namespace {

void mix(std::uint64_t& h, const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
}

// Every object's name, state and exact world position, in tree order.
void mixTree(std::uint64_t& h, const Object& o) {
    mix(h, o.name.data(), o.name.size());
    const bool active = o.activeInScene();
    mix(h, &active, sizeof active);
    const Vec3 p = o.transform.position();
    mix(h, &p, sizeof p);
    for (const auto& child : o.children()) mixTree(h, *child);
}

struct Playthrough {
    int result = -1;
    std::vector<std::uint64_t> perSecond;  // one hash per 50 frames of 0.02 s
};

Playthrough playThrough() {
    Playthrough run;
    GameSession* session = nullptr;
    int frames = 0;
    ScenarioHooks hooks;
    hooks.started = [&](GameSession& s) { session = &s; };
    hooks.frameDone = [&] {
        if (++frames % 50 == 0) {
            std::uint64_t h = 1469598103934665603ull;
            for (const auto& root : session->world().roots()) mixTree(h, *root);
            run.perSecond.push_back(h);
        }
        return true;
    };
    std::ostringstream out, err;
    run.result =
        runScenario(DUSTUP_TESTS_DIR "/scenarios/playthrough_level_one.json", DUSTUP_CONTENT_DIR, out, err, hooks);
    EXPECT_EQ(run.result, 0) << err.str();
    return run;
}

}  // namespace

TEST(PlaythroughDeterminism, LevelOnePlacesEveryObjectAlikeInTwoRuns) {
    Playthrough first = playThrough();
    Playthrough second = playThrough();
    ASSERT_EQ(first.result, 0);
    // The playthrough lasts over a minute of game time.
    ASSERT_GE(first.perSecond.size(), 60u);
    ASSERT_EQ(first.perSecond.size(), second.perSecond.size());
    for (std::size_t i = 0; i < first.perSecond.size(); ++i)
        ASSERT_EQ(first.perSecond[i], second.perSecond[i]) << "the runs part after " << i + 1 << " s of game time";
}

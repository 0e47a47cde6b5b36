// "did you mean": the close name offered for one that level data gives and nothing has.
#include <gtest/gtest.h>

#include <vector>

#include "platform/data/NameHint.h"

using namespace dustup;

TEST(NameHint, OffersTheClosestNameOnlyWhenItIsClose) {
    struct Case {
        const char* wanted;
        std::vector<const char*> names;
        const char* hint;
    };
    const Case cases[] = {
        {"moveSped", {"dashSpeed", "moveSpeed", "gunHand"}, "; did you mean 'moveSpeed'?"},
        {"moevSpeed", {"moveSpeed"}, "; did you mean 'moveSpeed'?"},         // two letters swapped
        {"player", {"PlayerBullet", "Player"}, "; did you mean 'Player'?"},  // case alone
        {"Shop/GunAddItem", {"Shop/HealthAdItem", "Shop/GunAdItem"}, "; did you mean 'Shop/GunAdItem'?"},
        {"Quit", {"CreditsPanelOpen", "QuitGame"}, "; did you mean 'QuitGame'?"},  // the start of it
        {"Rigidbdy", {"Rigidbody", "Rigidbdy2"}, "; did you mean 'Rigidbody'?"},   // the first of the closest
        {"coins", {"currentCoins", "enemiesKilled"}, ""},
        {"EnemySpawner", {"SheriffSpawner"}, ""},
        {"ab", {"xy", "abcd"}, ""},  // too short for a start to count
        {"x", {}, ""},
    };
    for (const Case& c : cases) {
        NameHint hint(c.wanted);
        for (const char* n : c.names) hint.consider(n);
        EXPECT_EQ(hint.text(), c.hint) << c.wanted;
    }
}

TEST(NameHint, EditDistanceCountsLettersAddedDroppedChangedAndSwapped) {
    struct Case {
        const char* a;
        const char* b;
        int distance;
    };
    const Case cases[] = {
        {"", "", 0},         {"abc", "", 3},    {"", "abc", 3},          {"moveSpeed", "moveSped", 1},
        {"ab", "ba", 1},     {"abc", "axc", 1}, {"Player", "pLAYER", 0}, {"kitten", "sitting", 3},
        {"abcd", "acbd", 1}, {"ca", "abc", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
}

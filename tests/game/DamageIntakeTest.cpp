/*
 * Holds the registry of damage intakes to one hand-written list of routes. The first test walks
 * the registry and the list side by side, and the second derives the expected enemy tags from that
 * same list, so an edited row moves both expectations. The remaining tests look kinds up by tag
 * and check that a clashing or incomplete declaration, or an unknown tag, ends the program with a
 * message naming the cause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DamageIntake.h"

namespace dustup {
namespace {

using Cue = Ref<AudioSource> AudioManager::*;
// A cue is a pointer to a member of AudioManager, so routes can name and compare sounds without a
// manager existing.
constexpr Cue kEnemyHit = &AudioManager::enemyHitAudio;
constexpr Cue kBarrelHit = &AudioManager::oilBarrelHitAudio;

struct Route {
    const char* tag;
    // Repeats `tag` for a kind with a single tag; only the Eater's row has two different ones.
    const char* otherTag;
    const char* kind;
    int hits;
    bool impact;
    Cue cue;
    bool enemy;
};

// The player shot's routing after its own "Wall" row, in the order of testing: the kinds
// declare their rows in their own files, and together they must give this table.
const Route kRoutes[] = {
    {"Enemy", "Enemy", "EnemyMove", 1, true, kEnemyHit, true},
    {"Axe", "Axe", "PendulumAxe", 1, true, kBarrelHit, false},  // a hazard
    {"Circle", "Circle", "Circle", 1, true, kBarrelHit, true},
    {"EaterUp", "EaterDown", "Eater", 1, true, kBarrelHit, true},
    {"EnemyBoss1", "EnemyBoss1", "Level1Boss", 2, true, kBarrelHit, true},  // every shot twice
    {"BossRoom", "BossRoom", "BossController", 1, true, kBarrelHit, true},
    {"Sheriff", "Sheriff", "Sheriff", 1, true, kBarrelHit, true},
    {"Spider", "Spider", "Spider", 1, true, kEnemyHit, true},
    {"Crocodile", "Crocodile", "Crocodile", 1, true, kEnemyHit, true},
    {"SheriffSpider", "SheriffSpider", "SheriffSpider", 1, true, kBarrelHit, true},
    {"Bubble", "Bubble", "BlowBubble", 1, false, kEnemyHit, true},
    {"BossCrocodile", "BossCrocodile", "BossCrocodile", 1, true, kEnemyHit, true},
    {"ToffCowboy", "ToffCowboy", "ToffCowboy", 1, true, kEnemyHit, true},
};

TEST(DamageIntake, TheKindsGiveTheShotsRoutesInOrder) {
    const std::vector<DamageIntake>& kinds = damageIntakes();
    // Asserted, not expected: the loop indexes kRoutes by registry position and would read past
    // its end if the registry were longer.
    ASSERT_EQ(kinds.size(), std::size(kRoutes));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const DamageIntake& got = kinds[i];
        const Route& want = kRoutes[i];
        SCOPED_TRACE("route " + std::to_string(i) + " (" + want.tag + ")");
        EXPECT_EQ(got.tag.name(), want.tag);
        EXPECT_EQ(got.otherTag.name(), want.otherTag);
        ASSERT_NE(got.kind(), nullptr);
        EXPECT_EQ(got.kind()->name, want.kind);
        EXPECT_EQ(got.hitsPerShot, want.hits);
        EXPECT_EQ(got.impact, want.impact);
        EXPECT_EQ(got.cue, want.cue);
        EXPECT_EQ(got.enemy, want.enemy);
        // Ranks must rise strictly. The table fixes only the order, so a rank may change as long
        // as it stays between its neighbours.
        if (i > 0) {
            EXPECT_LT(kinds[i - 1].rank, got.rank);
        }
    }
}

TEST(DamageIntake, TheEnemyTagsAreEveryEnemysTagsInRoutingOrder) {
    std::vector<std::string> expected;
    for (const Route& r : kRoutes) {
        if (!r.enemy) continue;
        expected.push_back(r.tag);
        // A repeated tag is added once. The std::string makes this a comparison of text, not of
        // pointers.
        if (std::string(r.otherTag) != r.tag) expected.push_back(r.otherTag);
    }
    EXPECT_EQ(enemyTags(), expected);
    // Twelve of the thirteen rows are enemies, and the Eater's second tag makes 13.
    EXPECT_EQ(expected.size(), 13u) << "every kind's tags but the axe's";
}

TEST(DamageIntake, EitherTagFindsTheKind) {
    EXPECT_EQ(damageIntakeFor(tags::EaterDown).kind()->name, "Eater");
    EXPECT_EQ(damageIntakeFor(tags::EaterUp).kind()->name, "Eater");
    EXPECT_EQ(damageIntakeFor(tags::Enemy).kind()->name, "EnemyMove");
}

void noIntake(Object&, float) {}
const Kind* noKind() { return nullptr; }

// Each death statement runs in a child process, so this process's registry stays as it was for
// other tests. Rank 10 is Enemy's; the later declarations use 15 so that the tag, not the rank, is
// what gets refused.
TEST(DamageIntakeDeathTest, ATakenRankOrTagOrAMissingOrUnknownTagStopsTheProgram) {
    EXPECT_DEATH(addDamageIntake({.rank = 10, .tag = Tag("Newcomer")}, &noIntake, &noKind),
                 "\"Newcomer\" and \"Enemy\" share rank 10");
    EXPECT_DEATH(addDamageIntake({.rank = 15, .tag = Tag("Newcomer"), .otherTag = tags::EaterDown}, &noIntake, &noKind),
                 "two damage intakes answer to \"EaterDown\"");
    EXPECT_DEATH(addDamageIntake({.rank = 15}, &noIntake, &noKind), "a damage intake declared without a tag");
    EXPECT_DEATH(damageIntakeFor(tags::Wall), "no damage intake answers to \"Wall\"");
}

}  // namespace
}  // namespace dustup

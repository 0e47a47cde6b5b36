#pragma once
// The kinds that take hits from the player's shots, each declared beside the kind itself: the
// tags it answers to, its damage intake, how often one shot reaches it, whether the shot leaves
// its impact effect there and which cue the hit starts. The shot's routing, explosions and the
// tools find the kinds here by tag, so none of them needs to know the kinds.
#include <string>
#include <type_traits>
#include <vector>

#include "game/AudioManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/Tag.h"

namespace dustup {

// What a kind declares. The routing tests the kinds by rank, lowest first; no two kinds share
// a rank (ranks go in tens, so that a new kind finds a place between two others).
struct IntakeRules {
    int rank = 0;
    Tag tag{};                                      // the tag answered to (game/Tags.h); untagged is none
    Tag otherTag{};                                 // a second tag answered to; untagged for none
    int hitsPerShot = 1;                            // intake, effect and cue, this many times per shot
    bool impact = true;                             // the shot leaves its impact effect
    Ref<AudioSource> AudioManager::*cue = nullptr;  // the hit cue, or none
    bool enemy = true;                              // an opponent, not a hazard (the pendulum's axe)
};

// A registered kind: its rules with the tags interned and the intake bound to the kind.
struct DamageIntake {
    int rank = 0;
    Tag tag, otherTag;  // otherTag is tag again when the kind answers to one
    int hitsPerShot = 1;
    bool impact = true;
    Ref<AudioSource> AudioManager::*cue = nullptr;
    bool enemy = true;
    // Calls the intake of the kind's component on the object hit.
    void (*take)(Object& hit, float damage) = nullptr;
    const Kind* (*kind)() = nullptr;

    bool answers(const Tag& t) const { return t == tag || t == otherTag; }
};

// Every registered kind, by rank.
const std::vector<DamageIntake>& damageIntakes();
// The kind answering to the tag; none stops the program. A search, for once rather than per hit.
const DamageIntake& damageIntakeFor(const Tag& tag);
// The tags of every registered enemy (not the hazards), by rank, each kind's first tag first.
std::vector<std::string> enemyTags();

// Registers a kind from a static initialiser; a rank or tag already taken stops the program.
bool addDamageIntake(const IntakeRules& rules, void (*take)(Object&, float), const Kind* (*kind)());

// Finds kind K on the object hit and calls its intake with the damage; an intake that takes no
// amount (the bubble's) is called without it.
template <class K, auto intake>
void takeDamage(Object& hit, float damage) {
    K& target = *hit.getComponent<K>();
    if constexpr (std::is_invocable_v<decltype(intake), K&, float>)
        (target.*intake)(damage);
    else
        (target.*intake)();
}

template <class K, auto intake>
bool declareDamageIntake(const IntakeRules& rules) {
    return addDamageIntake(rules, &takeDamage<K, intake>, &Kind::of<K>);
}

// Declares a kind's intake beside its DUSTUP_KIND:
//   DUSTUP_DAMAGE_INTAKE(Spider, EnemyDamage, {.rank = 80, .tag = tags::Spider, .cue = ...});
#define DUSTUP_DAMAGE_INTAKE(Class, intake, ...)          \
    [[maybe_unused]] static const bool takesHits##Class = \
        ::dustup::declareDamageIntake<Class, &Class::intake>(::dustup::IntakeRules __VA_ARGS__)

}  // namespace dustup

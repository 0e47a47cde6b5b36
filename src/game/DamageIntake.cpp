/*
 * Holds the table of damage intakes, filled during static initialisation and later scanned by tag.
 * A new entry is checked against those present and then inserted by rank, so the table stays
 * sorted whatever order the source files initialise in. Lookups hand out references into the
 * vector, which a later registration can invalidate, so they belong after start-up.
 */
#include "game/DamageIntake.h"

#include <algorithm>
#include <string>

#include "platform/base/Fatal.h"

namespace dustup {

namespace {
// Filled from static initialisers, so made on first use.
std::vector<DamageIntake>& registered() {
    static std::vector<DamageIntake> intakes;
    return intakes;
}
}  // namespace

const std::vector<DamageIntake>& damageIntakes() { return registered(); }

const DamageIntake& damageIntakeFor(const Tag& tag) {
    for (const DamageIntake& d : registered())
        if (d.answers(tag)) return d;
    fatal("no damage intake answers to \"" + tag.name() + "\"");
}

std::vector<std::string> enemyTags() {
    std::vector<std::string> tags;
    for (const DamageIntake& d : registered()) {
        if (!d.enemy) continue;
        tags.push_back(d.tag.name());
        // A kind with a single tag has it stored in both places; this test keeps it from being
        // listed twice.
        if (d.otherTag != d.tag) tags.push_back(d.otherTag.name());
    }
    return tags;
}

bool addDamageIntake(const IntakeRules& rules, void (*take)(Object&, float), const Kind* (*kind)()) {
    const Tag none;
    if (rules.tag == none) fatal("a damage intake declared without a tag");
    // A missing second tag is replaced by the first. Left untagged, it would make the intake
    // answer to the untagged tag.
    DamageIntake d{.rank = rules.rank,
                   .tag = rules.tag,
                   .otherTag = rules.otherTag == none ? rules.tag : rules.otherTag,
                   .hitsPerShot = rules.hitsPerShot,
                   .impact = rules.impact,
                   .cue = rules.cue,
                   .enemy = rules.enemy,
                   .take = take,
                   .kind = kind};
    std::vector<DamageIntake>& all = registered();
    for (const DamageIntake& other : all) {
        if (other.rank == d.rank)
            fatal("damage intakes of \"" + d.tag.name() + "\" and \"" + other.tag.name() + "\" share rank " +
                  std::to_string(d.rank));
        for (const Tag& t : {d.tag, d.otherTag})
            if (other.answers(t)) fatal("two damage intakes answer to \"" + t.name() + "\"");
    }
    // The first higher rank marks the place: 25 goes between 20 and 30, and a rank above all
    // others goes to the end.
    auto place = std::find_if(all.begin(), all.end(), [&](const DamageIntake& o) { return o.rank > d.rank; });
    all.insert(place, d);
    return true;
}

}  // namespace dustup

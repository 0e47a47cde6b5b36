/*
 * Writes one line of time, kills and coins to all the given texts, counting time from the
 * component's start.
 */
#include "interface/RunSummary.h"

#include <cstdio>

#include "game/CurrencyManager.h"
#include "platform/base/Catalogue.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(RunSummary) { kind.field("statsTexts", &RunSummary::statsTexts); }

void RunSummary::onStart() { startedAt = world().time().preciseClock(); }

void RunSummary::onFrame() {
    // One text active in the scene is enough to refresh them all.
    bool shown = false;
    for (const auto& t : statsTexts) shown = shown || (t && t->object().activeInScene());
    if (!shown || !CurrencyManager::instance) return;
    // The cast drops the fraction, so the figures change at most once a second through time alone;
    // 125 seconds reads as 2:05.
    int seconds = static_cast<int>(world().time().preciseClock() - startedAt);
    int kills = CurrencyManager::instance->enemiesKilled, coins = CurrencyManager::instance->currentCoins;
    if (seconds == shownSeconds && kills == shownKills && coins == shownCoins) return;
    shownSeconds = seconds, shownKills = kills, shownCoins = coins;
    char line[96];
    std::snprintf(line, sizeof line, playerText("Time %d:%02d   Kills %d   Coins %d"), seconds / 60, seconds % 60,
                  kills, coins);
    for (const auto& t : statsTexts)
        if (t) t->text = line;
}

}  // namespace dustup

/*
 * Boils a running world down to one number and one line of text. stateHash walks the object tree
 * depth first, between the world's clocks and the level's counters, and recorder and player both
 * call it, so their results can be compared. What is added, in which order and at which width, is
 * therefore part of what a recorded hash means: changing it makes older replays seem to part.
 */
#include "session/ReplayState.h"

#include <cstdio>

#include "game/CurrencyManager.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"

namespace dustup {

namespace {

// Values of fixed widths only: a count is hashed as 64 bits, so that a 32-bit build (the web's)
// gives a 64-bit one's hashes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    template <class T>
    void add(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        // Each byte is mixed into the result so far, so order counts as well as content.
        for (std::size_t i = 0; i < sizeof value; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void add(const std::string& text) {
        for (char c : text) add(c);
        // The end mark keeps neighbouring names apart: "ab", "c" and "a", "bc" hash differently.
        add('\0');
    }
};

void addTree(Hasher& h, const Object& o) {
    h.add(o.name);
    h.add(o.activeSelf());
    Vec3 p = o.transform.position();
    h.add(p.x), h.add(p.y), h.add(p.z);
    // The count fixes the tree's shape: without it, b as a child of a would hash like b as the
    // next sibling.
    h.add(static_cast<std::uint64_t>(o.children().size()));
    for (const auto& child : o.children()) addTree(h, *child);
}

}  // namespace

std::uint64_t stateHash(World& world) {
    Hasher h;
    h.add(world.sceneIndex());
    h.add(world.time().frameCount());
    h.add(world.time().preciseClock());
    h.add(world.time().timeScale());
    h.add(static_cast<std::uint64_t>(world.roots().size()));
    for (const auto& root : world.roots()) addTree(h, *root);
    const Ref<CurrencyManager>& purse = CurrencyManager::instance.in(world);
    const Ref<PlayerHealth>& player = PlayerHealth::instance.in(world);
    // A counter the scene lacks adds nothing to the hash.
    if (purse) h.add(purse->currentCoins), h.add(purse->enemiesKilled);
    if (player) h.add(player->currentHealth);
    return h.h;
}

std::string describeOutcome(World& world) {
    char kills[16] = "-", coins[16] = "-", health[24] = "-";
    const Ref<CurrencyManager>& purse = CurrencyManager::instance.in(world);
    const Ref<PlayerHealth>& player = PlayerHealth::instance.in(world);
    if (purse) {
        std::snprintf(kills, sizeof kills, "%d", purse->enemiesKilled);
        std::snprintf(coins, sizeof coins, "%d", purse->currentCoins);
    }
    if (player) std::snprintf(health, sizeof health, "%g", player->currentHealth);
    char text[160];
    std::snprintf(text, sizeof text, "scene %d, kills %s, coins %s, health %s, clock %.2f", world.sceneIndex(), kills,
                  coins, health, world.time().preciseClock());
    return text;
}

}  // namespace dustup

#pragma once
// What a replay checks and prints of a running game: a hash of its state, and its outcome.
#include <cstdint>
#include <string>

namespace dustup {

class World;

// Every object's name, on/off state and world position, in scene order, with the scene, the
// frame count, the game clock, the time scale and the level's counters (coins, kills, health).
std::uint64_t stateHash(World& world);

// "scene 2, kills 5, coins 30, health 80, clock 41.52" ("-" for a counter the scene lacks).
std::string describeOutcome(World& world);

}  // namespace dustup

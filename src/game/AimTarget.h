#pragma once
// Where a player without a pointer aims: the enemy nearest a screen point among those on the
// screen (the kinds whose damage intake is an enemy's, not a hazard's).
#include "platform/base/Math.h"

namespace dustup {

class World;

// The screen position of the enemy nearest `from` (screen pixels) inside the screen; false when
// the scene has no main camera or no enemy is on the screen.
bool nearestEnemyOnScreen(World& world, Vec2 from, Vec2& at);

}  // namespace dustup

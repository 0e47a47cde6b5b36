/*
 * Registers the two counters under their names as data fields.
 */
#include "game/SaveGameManager.h"

#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(SaveGameManager) { kind.field("live", &SaveGameManager::live).field("score", &SaveGameManager::score); }

}  // namespace dustup

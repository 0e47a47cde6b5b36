/*
 * Passes a cleared level on to the installed player files and asks them about earlier ones.
 * Without such files nothing is recorded and every level counts as not cleared.
 */
#include "game/Progress.h"

#include "game/CurrencyManager.h"
#include "platform/core/World.h"
#include "platform/services/PlayerFiles.h"

namespace dustup {

void recordLevelCleared() {
    PlayerFiles* files = installedPlayerFiles();
    if (!files || !World::exists() || World::current().sceneIndex() < 0) return;  // a scene outside the list
    // A scene without a currency manager is recorded with 0 kills.
    int kills = CurrencyManager::instance ? CurrencyManager::instance->enemiesKilled : 0;
    files->levelCleared(World::current().sceneIndex(), kills);
}

bool levelCleared(int buildIndex) {
    PlayerFiles* files = installedPlayerFiles();
    return files && files->progress().clearedLevels.count(buildIndex) > 0;
}

}  // namespace dustup

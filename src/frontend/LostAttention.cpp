#include "frontend/LostAttention.h"

#include "frontend/ServiceScreens.h"
#include "game/UIManager.h"
#include "platform/core/World.h"
#include "session/ReplayRecorder.h"

namespace dustup {

bool pauseForLostAttention(World& world, const ServiceScreens* screens, ReplayRecorder* recorder) {
    if (!UIManager::instance || world.time().timeScale() == 0 || UIManager::instance->levelOver()) return false;
    if (screens && screens->showing()) return false;
    if (recorder) recorder->gamePaused();
    UIManager::instance->PauseGame();
    return true;
}

}  // namespace dustup

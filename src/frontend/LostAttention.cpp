/*
 * Pauses a running level through its UIManager once the early returns have ruled out the other
 * states.
 */
#include "frontend/LostAttention.h"

#include "frontend/ServiceScreens.h"
#include "interface/UIManager.h"
#include "platform/core/World.h"
#include "session/ReplayRecorder.h"

namespace dustup {

bool pauseForLostAttention(World& world, const ServiceScreens* screens, ReplayRecorder* recorder) {
    const Ref<UIManager>& ui = UIManager::instance.in(world);
    // Only a scale of exactly 0 counts as paused, so a slowed level still pauses.
    if (!ui || world.time().timeScale() == 0 || ui->levelOver()) return false;
    if (screens && screens->showing()) return false;
    if (recorder) recorder->gamePaused();
    World::Scope scope(world);
    ui->PauseGame();
    return true;
}

}  // namespace dustup

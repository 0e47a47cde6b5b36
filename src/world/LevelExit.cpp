#include "world/LevelExit.h"

#include "game/AudioManager.h"
#include "game/Progress.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(LevelExit) { kind.field("level1ExitPanel", &LevelExit::level1ExitPanel); }

namespace {
// Time for the level-complete music to start before the panel covers the level.
constexpr float kPanelDelay = 2;
}  // namespace

void LevelExit::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player)) return;
    AudioManager::instance->levelCompleteMusic->play();
    PlayerMove::instance->moveSpeed = 0;
    startRoutine(showExitPanel());
}

Routine LevelExit::showExitPanel() {
    co_await wait(kPanelDelay);
    level1ExitPanel->setActive(true);
    recordLevelCleared();
}

}  // namespace dustup

/*
 * Compares the level's cleared state with the mark each frame and switches the mark only when they
 * differ, so progress made or reset meanwhile shows without any notification.
 */
#include "interface/LevelRow.h"

#include "game/Progress.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(LevelRow) {
    kind.field("scene", &LevelRow::scene)
        .range(0, 1000)
        .field("clearedMark", &LevelRow::clearedMark)
        .operation("Select", &LevelRow::Select);
}

void LevelRow::onFrame() {
    bool on = levelCleared(scene);
    if (clearedMark && clearedMark->activeSelf() != on) clearedMark->setActive(on);
}

void LevelRow::Select() { world().requestSceneLoad(scene); }

}  // namespace dustup

#include "interface/MenuMarks.h"

#include "game/Progress.h"
#include "interface/SelectCharacter.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(MenuMarks) {
    kind.field("highlight", &MenuMarks::highlight)
        .field("portraits", &MenuMarks::portraits)
        .field("clearedMarks", &MenuMarks::clearedMarks);
}

void MenuMarks::onFrame() {
    if (highlight) {
        int chosen = SelectCharacter::instance ? SelectCharacter::instance->selectedCharacter : 0;
        bool shown = chosen >= 1 && chosen <= static_cast<int>(portraits.size()) && portraits[chosen - 1];
        if (shown) {
            Vec3 at = portraits[chosen - 1]->transform.localPosition();
            highlight->transform.setLocalPosition({at.x, at.y, at.z});
        }
        if (highlight->activeSelf() != shown) highlight->setActive(shown);
    }
    for (std::size_t i = 0; i < clearedMarks.size(); ++i) {
        bool on = levelCleared(static_cast<int>(i) + 1);
        if (clearedMarks[i] && clearedMarks[i]->activeSelf() != on) clearedMarks[i]->setActive(on);
    }
}

}  // namespace dustup

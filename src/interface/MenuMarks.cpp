/*
 * Moves the highlight to the chosen portrait each frame and hides it when there is none to mark.
 */
#include "interface/MenuMarks.h"

#include "interface/SelectCharacter.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(MenuMarks) { kind.field("highlight", &MenuMarks::highlight).field("portraits", &MenuMarks::portraits); }

void MenuMarks::onFrame() {
    if (highlight) {
        int chosen = SelectCharacter::instance ? SelectCharacter::instance->selectedCharacter : 0;
        // Choices count from 1 and portraits from 0; choice 0, a number past the list or an unset
        // portrait hides the highlight.
        bool shown = chosen >= 1 && chosen <= static_cast<int>(portraits.size()) && portraits[chosen - 1];
        if (shown) {
            Vec3 at = portraits[chosen - 1]->transform.localPosition();
            highlight->transform.setLocalPosition({at.x, at.y, at.z});
        }
        if (highlight->activeSelf() != shown) highlight->setActive(shown);
    }
}

}  // namespace dustup

/*
 * Copies the canvas's scaling rule into the screen scaling its world shares on entering the scene,
 * and resets that to its defaults on leaving.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(CanvasScaler) {
    kind.field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

void CanvasScaler::onEnterScene() {
    ScreenScaling& s = world().screenScaling();
    // Each axis falls back on its own when zero or negative.
    s.referenceWidth = referenceResolution.x > 0 ? referenceResolution.x : 1280;
    s.referenceHeight = referenceResolution.y > 0 ? referenceResolution.y : 720;
    s.matchWidthOrHeight = matchWidthOrHeight;
}

void CanvasScaler::onLeaveScene() { world().screenScaling() = {}; }

}  // namespace dustup

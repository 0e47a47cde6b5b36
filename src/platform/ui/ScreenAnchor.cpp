/*
 * Shifts an object by its anchor's fraction of the difference between the actual and the reference
 * screen, anew each frame. The shift starts from the position captured at first entry, so it does
 * not accumulate.
 */
#include "platform/ui/ScreenAnchor.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(ScreenAnchor) {
    kind.enumField("anchor", &ScreenAnchor::anchor,
                   {"BottomLeft", "Bottom", "BottomRight", "Left", "Center", "Right", "TopLeft", "Top", "TopRight"});
}

namespace {
// The anchor's place across the screen and up it: 0, one half or 1.
Vec3 fractions(ScreenAnchorPoint a) {
    // TopRight is 8: 8 % 3 and 8 / 3 are both 2, giving 1 and 1.
    const int i = static_cast<int>(a);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3), 0};
}
}  // namespace

void ScreenAnchor::onEnterScene() {
    if (!captured_) authored_ = transform().localPosition(), captured_ = true;
    place();
}

void ScreenAnchor::onFrame() { place(); }

void ScreenAnchor::place() {
    const Screen& screen = world().screen();
    const ScreenScaling& scaling = world().screenScaling();
    const Vec3 f = fractions(anchor);
    // At width 1600 against 1280, a right anchor takes x 1200 to 1520.
    const Vec3 at{authored_.x + f.x * (static_cast<float>(screen.width) - scaling.referenceWidth),
                  authored_.y + f.y * (static_cast<float>(screen.height) - scaling.referenceHeight), authored_.z};
    const Vec3 now = transform().localPosition();
    if (now.x != at.x || now.y != at.y) transform().setLocalPosition(at);
}

}  // namespace dustup

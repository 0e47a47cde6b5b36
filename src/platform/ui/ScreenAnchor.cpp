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
    // The anchor moves with its edges of the safe area: in from the left edge, up from the bottom,
    // and back from the right and the top.
    const SafeArea& safe = screen.safe;
    const float width = static_cast<float>(screen.width - safe.left - safe.right);
    const float height = static_cast<float>(screen.height - safe.bottom - safe.top);
    const Vec3 at{authored_.x + static_cast<float>(safe.left) + f.x * (width - scaling.referenceWidth),
                  authored_.y + static_cast<float>(safe.bottom) + f.y * (height - scaling.referenceHeight),
                  authored_.z};
    const Vec3 now = transform().localPosition();
    if (now.x != at.x || now.y != at.y) transform().setLocalPosition(at);
}

}  // namespace dustup

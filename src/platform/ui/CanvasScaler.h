#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

// The interface's scaling rule, level data of a scene's canvas: the reference resolution its
// layout is made for, and how far the scale follows the window's width (0) or height (1). While
// the component is in the scene the world's screen scaling is this rule; the window and the
// headless pictures size the screen by it.
class CanvasScaler : public Component {
public:
    Vec3 referenceResolution{1280, 720, 0};
    float matchWidthOrHeight = 0;

protected:
    void onEnterScene() override;
    void onLeaveScene() override;
};

}  // namespace dustup

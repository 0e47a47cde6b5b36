#pragma once
#include <cstdint>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Camera.h"

namespace dustup {

// Fits the camera's orthographic view to the screen's aspect with a fixed width or height in
// world units, and records the view's size and nine anchor points where the camera stood at
// creation.
class CameraViewportHandler : public Component {
public:
    enum class Constraint : std::int32_t { Landscape = 0, Portrait = 1 };

    // Last one created.
    static inline InstanceSlot<CameraViewportHandler> Instance;

    // Level data
    Color wireColor{1, 1, 1, 1};                   // the design view's guide colour
    float UnitsSize = 1.0f;                        // world units of the fixed dimension
    Constraint constraint = Constraint::Portrait;  // which dimension is fixed
    Ref<Camera> camera;                            // the camera on its own object, found at creation

    float Width() const { return _width; }
    float Height() const { return _height; }
    Vec3 BottomLeft() const { return _bl; }
    Vec3 BottomCenter() const { return _bc; }
    Vec3 BottomRight() const { return _br; }
    Vec3 MiddleLeft() const { return _ml; }
    Vec3 MiddleCenter() const { return _mc; }
    Vec3 MiddleRight() const { return _mr; }
    Vec3 TopLeft() const { return _tl; }
    Vec3 TopCenter() const { return _tc; }
    Vec3 TopRight() const { return _tr; }

    void onCreate() override;
    void onDrawGuides(Guides& guides) override;

    void ComputeResolution();

private:
    // State
    float _width = 0;  // of the view, in world units
    float _height = 0;
    Vec3 _bl, _bc, _br;  // the nine anchor points: bottom, middle and top rows, left to right
    Vec3 _ml, _mc, _mr;
    Vec3 _tl, _tc, _tr;
};

}  // namespace dustup

#pragma once
// Where onDrawGuides draws: the window build's debug overlay, or a recorder in tests.
#include "platform/base/Math.h"

namespace dustup {

class Guides {
public:
    virtual ~Guides() = default;
    virtual void setColor(Color c) = 0;
    virtual Color color() const = 0;
    // The guide transform: later shapes are placed relative to it.
    virtual void setTransform(Vec3 position, Quat rotation) = 0;
    virtual void transform(Vec3& position, Quat& rotation) const = 0;
    virtual void wireBox(Vec3 centre, Vec3 size) = 0;
    virtual void frustum(Vec3 centre, float fieldOfView, float maxRange, float minRange, float aspect) = 0;
};

}  // namespace dustup

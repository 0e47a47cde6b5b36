#pragma once
// The debug overlay over the world: solid colliders green, trigger areas yellow, and the guides
// the components draw (a camera's view box).
#include <vector>

#include "platform/base/Math.h"

namespace dustup {

class Object;
class Painter;

class OverlayDrawing {
public:
    explicit OverlayDrawing(Painter& painter) : painter_(painter) {}

    // Only while the scene has a main camera; `shown` is the frame's active objects in tree order.
    void draw(const std::vector<Object*>& shown);

    // Lines in world space, in the current draw colour.
    void worldLine(Vec3 a, Vec3 b);
    void worldBox(Vec3 centre, Vec3 halfX, Vec3 halfY);
    void worldCircle(Vec3 centre, float radius);
    Painter& painter() { return painter_; }

private:
    void drawColliders(Object& o);

    Painter& painter_;
};

}  // namespace dustup

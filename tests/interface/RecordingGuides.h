#pragma once
// Guides that record what is drawn, with the colour and transform in force for each shape.
#include <vector>

#include "platform/base/Guides.h"

namespace dustup::test {

class RecordingGuides : public Guides {
public:
    struct Shape {
        enum class Kind { WireBox, Frustum } kind;
        Color color;
        Vec3 origin;  // guide transform in force
        Quat rotation;
        Vec3 centre;
        Vec3 size;                                                      // wire box
        float fieldOfView = 0, maxRange = 0, minRange = 0, aspect = 0;  // frustum
    };
    std::vector<Shape> shapes;
    Color current{0, 0, 0, 0};
    Vec3 position;
    Quat rot;

    void setColor(Color c) override { current = c; }
    Color color() const override { return current; }
    void setTransform(Vec3 p, Quat r) override {
        position = p;
        rot = r;
    }
    void transform(Vec3& p, Quat& r) const override {
        p = position;
        r = rot;
    }
    void wireBox(Vec3 centre, Vec3 size) override {
        shapes.push_back({Shape::Kind::WireBox, current, position, rot, centre, size});
    }
    void frustum(Vec3 centre, float fov, float maxRange, float minRange, float aspect) override {
        shapes.push_back({Shape::Kind::Frustum, current, position, rot, centre, {}, fov, maxRange, minRange, aspect});
    }
};

}  // namespace dustup::test

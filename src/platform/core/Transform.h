#pragma once
// Position, rotation and scale of an object, local to its parent.
#include <cstdint>

#include "platform/base/Math.h"

namespace dustup {

class Object;

// A 2D affine map: columns (ax, ay) for the x and y axes, then the translation. z passes through.
struct Affine2 {
    float ax = 1, ay = 0, bx = 0, by = 1, tx = 0, ty = 0;
    Vec3 apply(Vec3 p) const { return {ax * p.x + bx * p.y + tx, ay * p.x + by * p.y + ty, p.z}; }
    Vec3 applyVector(Vec3 v) const { return {ax * v.x + bx * v.y, ay * v.x + by * v.y, v.z}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 inverse() const;
    // The map of a place on the view's plane: scaled, then turned, then moved.
    static Affine2 placing(Vec3 position, Quat rotation, Vec3 scale);
};

class Transform {
public:
    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    // Takes another transform's local placement whole, as a copy of its object does.
    void copyLocal(const Transform& source);

    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    // Scale in world terms, signs included (a mirrored parent mirrors its children).
    Vec3 lossyScale() const { return world().scale; }

    // Own axes in world terms (rotation only; mirroring does not reverse them).
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }

    // Moves along own axes (rotation applied, scale not).
    void translateSelf(Vec3 delta);
    void translateWorld(Vec3 delta) { setPosition(position() + delta); }
    // Turns about the view axis by `degrees`, relative to the current rotation.
    void rotateSelf(float degrees);

    const Affine2& localToWorld() const { return world().map; }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().apply(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().apply(world); }

    Object& object() const { return object_; }
    // Changes whenever the world placement does: what is worked out from the placement can be
    // kept while this stays the same.
    std::uint32_t placementVersion() const { return world(), version_; }

private:
    // The world placement, worked out from the parent chain when first asked for after a
    // change of this transform or of one above it.
    struct Placement {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
        Affine2 map{};
    };
    const Placement& world() const {
        if (stale_) place();
        return world_;
    }
    void place() const;
    void changed();
    // This transform and everything below it must be placed again. A stale transform has
    // only stale transforms below it, so the walk stops at the first one.
    void markStale();

    Object& object_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Placement world_;
    mutable std::uint32_t version_ = 0;
    mutable bool stale_ = true;

    friend class Object;
    friend class Physics;
};

}  // namespace dustup

#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/Object.h"

namespace dustup {

Affine2 Affine2::operator*(const Affine2& o) const {
    return {ax * o.ax + bx * o.ay, ay * o.ax + by * o.ay,      ax * o.bx + bx * o.by,
            ay * o.bx + by * o.by, ax * o.tx + bx * o.ty + tx, ay * o.tx + by * o.ty + ty};
}

Affine2 Affine2::inverse() const {
    float det = ax * by - bx * ay;
    float inv = 1.0f / det;
    if (!std::isnormal(det) || !std::isfinite(inv)) return {};
    Affine2 r{by * inv, -ay * inv, -bx * inv, ax * inv, 0, 0};
    r.tx = -(r.ax * tx + r.bx * ty);
    r.ty = -(r.ay * tx + r.by * ty);
    return r;
}

Affine2 Affine2::placing(Vec3 position, Quat q, Vec3 s) {
    // The first two columns of the rotation matrix, straight from the quaternion.
    Vec3 xAxis{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 0};
    Vec3 yAxis{2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 0};
    return {xAxis.x * s.x, xAxis.y * s.x, yAxis.x * s.y, yAxis.y * s.y, position.x, position.y};
}

// World placement composes rotations and scales separately: rotation = parent rotation x own
// rotation, scale = parent scale x own scale (signs included), and the map is position, then
// rotation, then scale. A child turned under a mirrored parent therefore points where it was
// turned, and its own mirroring only flips it about its own axis.
void Transform::place() const {
    Placement& w = world_;
    if (Object* parent = object_.parent()) {
        const Placement& above = parent->transform.world();
        w.position = above.map.apply(localPosition_);
        w.rotation = above.rotation * localRotation_;
        w.scale = {above.scale.x * localScale_.x, above.scale.y * localScale_.y, above.scale.z * localScale_.z};
    } else {
        w.position = localPosition_;
        w.rotation = localRotation_;
        w.scale = localScale_;
    }
    w.map = Affine2::placing(w.position, w.rotation, w.scale);
    ++version_;
    stale_ = false;
}

void Transform::setPosition(Vec3 p) {
    Object* parent = object_.parent();
    if (!parent) {
        localPosition_ = p;
    } else {
        Vec3 local = parent->transform.localToWorld().inverse().apply(p);
        localPosition_ = {local.x, local.y, p.z};
    }
    changed();
}

void Transform::setRotation(Quat q) {
    Object* parent = object_.parent();
    localRotation_ = parent ? parent->transform.rotation().inverse() * q : q;
    changed();
}

// Setting what is already there moves nothing: the body is left alone (components that face
// their target set their scale every frame).
void Transform::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    changed();
}

void Transform::copyLocal(const Transform& source) {
    localPosition_ = source.localPosition_;
    localRotation_ = source.localRotation_;
    localScale_ = source.localScale_;
    changed();
}

void Transform::translateSelf(Vec3 delta) { setPosition(position() + rotation().rotate(delta)); }

void Transform::rotateSelf(float degrees) {
    localRotation_ = localRotation_ * Quat::aboutZ(degrees);
    changed();
}

void Transform::changed() {
    markStale();
    object_.transformChanged();
}

void Transform::markStale() {
    if (stale_) return;
    stale_ = true;
    object_.placementChanged();
    for (const auto& child : object_.children()) child->transform.markStale();
}

}  // namespace dustup

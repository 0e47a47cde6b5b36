#include "platform/base/Math.h"

#include <algorithm>

#include "platform/base/StableMath.h"

namespace dustup {

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 delta = target - current;
    float len = delta.length();
    if (len <= maxStep || len == 0.0f) return target;
    return current + delta / len * maxStep;
}

float signedAngle(Vec3 from, Vec3 to) {
    float cross = from.x * to.y - from.y * to.x;
    float d = from.x * to.x + from.y * to.y;
    if (cross == 0.0f && d == 0.0f) return 0.0f;
    // Exactly opposite vectors give +180: atan2 answers -180 for a cross product of -0.
    if (cross == 0.0f) return d > 0 ? 0.0f : 180.0f;
    return stableAtan2(cross, d) * kRadToDeg;
}

Quat Quat::aboutZ(float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float z = stableSin(half), w = stableCos(half);
    // The same turn has two quaternions; keep the one with w >= 0, so that 340 and -20 degrees
    // read alike (z < 0 for a clockwise turn), whatever range an angle came in.
    return w < 0 ? Quat{0, 0, -z, -w} : Quat{0, 0, z, w};
}

float Quat::angleZ() const {
    // Only the z part matters for rotations in the plane.
    float deg = 2.0f * stableAtan2(z, w) * kRadToDeg;
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
    Vec3 c{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
    return v + t * w + c;
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosHalf = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosHalf < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosHalf = -cosHalf;
    }
    float wa, wb;
    if (cosHalf > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float half = stableAcos(cosHalf);
        float s = stableSin(half);
        wa = stableSin((1 - t) * half) / s;
        wb = stableSin(t * half) / s;
    }
    Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

float angleBetween(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * stableAcos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return slerp(from, to, maxDegrees / angle);
}

}  // namespace dustup

#include "platform/base/StableMath.h"

#include <cmath>

namespace dustup {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
// pi/2 in two parts: the first has 33 bits, so that a quadrant count below 2^20 times it is exact.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122695716e-01;  // tan(pi/12)

// Taylor series for |r| <= pi/4: the first term left out is below 5e-17.
double sinNear(double r) {
    double r2 = r * r;
    return r * (1 + r2 * (-1.0 / 6 +
                          r2 * (1.0 / 120 + r2 * (-1.0 / 5040 +
                                                  r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                             r2 * (1.0 / 6227020800.0 +
                                                                                   r2 * (-1.0 / 1307674368000.0))))))));
}

double cosNear(double r) {
    double r2 = r * r;
    return 1 + r2 * (-1.0 / 2 +
                     r2 * (1.0 / 24 + r2 * (-1.0 / 720 +
                                            r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                                      r2 * (1.0 / 479001600 +
                                                                            r2 * (-1.0 / 87178291200.0 +
                                                                                  r2 * (1.0 / 20922789888000.0))))))));
}

// The sine (or cosine) of x: reduced to |r| <= pi/4 and a quadrant.
double sinOrCos(double x, bool cosine) {
    double k = std::nearbyint(x * kTwoOverPi);
    double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    int quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    if (cosine) quadrant = (quadrant + 1) & 3;
    switch (quadrant) {
        case 0:
            return sinNear(r);
        case 1:
            return cosNear(r);
        case 2:
            return -sinNear(r);
        default:
            return -cosNear(r);
    }
}

// atan(t) for 0 <= t <= 1: above tan(pi/12) by atan t = pi/6 + atan((t√3 - 1)/(t + √3)), then
// its series for |t| <= tan(pi/12), whose first term left out is below 2e-17.
double atanUnit(double t) {
    double base = 0;
    if (t > kTanTwelfthPi) {
        t = (t * kSqrt3 - 1) / (t + kSqrt3);
        base = kPi / 6;
    }
    double t2 = t * t;
    double sum = 1.0 / 25;
    for (int n = 23; n >= 1; n -= 2) sum = 1.0 / n - t2 * sum;
    return base + t * sum;
}

// atan2 for finite y and x, not both zero.
double atan2Finite(double y, double x) {
    double ax = std::fabs(x), ay = std::fabs(y);
    if (y == 0) return std::signbit(x) ? std::copysign(kPi, y) : y;
    if (x == 0) return std::copysign(kHalfPi, y);
    double a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
    if (x < 0) a = kPi - a;
    return std::copysign(a, y);
}

}  // namespace

float stableSin(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    if (radians == 0) return radians;  // -0 stays -0
    return static_cast<float>(sinOrCos(radians, false));
}

float stableCos(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    return static_cast<float>(sinOrCos(radians, true));
}

float stableAtan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    // The infinite cases are exact multiples of pi/4, rounded alike by every library.
    if (std::isinf(x) || std::isinf(y)) return std::atan2(y, x);
    return static_cast<float>(atan2Finite(y, x));
}

float stableAcos(float x) {
    if (!(std::fabs(x) <= 1.0f)) return std::nanf("");
    double d = x;
    return static_cast<float>(atan2Finite(std::sqrt((1 - d) * (1 + d)), d));
}

}  // namespace dustup

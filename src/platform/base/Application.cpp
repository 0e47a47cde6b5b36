/*
 * Turns a window size into one scale factor against the reference resolution.
 */
#include "platform/base/Application.h"

#include <algorithm>
#include <cmath>

namespace dustup {

float ScreenScaling::scaleFor(int width, int height) const {
    const float byWidth = static_cast<float>(std::max(1, width)) / referenceWidth;
    const float byHeight = static_cast<float>(std::max(1, height)) / referenceHeight;
    if (matchWidthOrHeight < 0) return std::min(byWidth, byHeight);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With the default reference, 2560x720 gives ratios 2 and 1, so m = 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2((1 - m) * std::log2(byWidth) + m * std::log2(byHeight));
}

}  // namespace dustup

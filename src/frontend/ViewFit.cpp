/*
 * Works out a window's size in screen units and converts points between the two, turning y over on
 * the way.
 */
#include "frontend/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace dustup {

ViewFit ViewFit::forWindow(int width, int height, const ScreenScaling& scaling) {
    ViewFit f;
    // At least 1, so that an empty window still gives a scale something to work on.
    f.windowWidth = std::max(1, width);
    f.windowHeight = std::max(1, height);
    f.scale = scaling.scaleFor(f.windowWidth, f.windowHeight);
    f.screenWidth = std::max(1, static_cast<int>(std::lround(f.windowWidth / f.scale)));
    f.screenHeight = std::max(1, static_cast<int>(std::lround(f.windowHeight / f.scale)));
    return f;
}

ViewFit ViewFit::exact(int width, int height) {
    ViewFit f;
    f.windowWidth = f.screenWidth = std::max(1, width);
    f.windowHeight = f.screenHeight = std::max(1, height);
    return f;
}

Vec2 ViewFit::toScreen(float windowX, float windowY) const {
    // In a window 1080 high at scale 1.5, window y 0 becomes 720 and 1080 becomes 0.
    return {windowX / scale, (static_cast<float>(windowHeight) - windowY) / scale};
}

Vec2 ViewFit::toWindow(float screenX, float screenY) const {
    return {screenX * scale, static_cast<float>(windowHeight) - screenY * scale};
}

}  // namespace dustup

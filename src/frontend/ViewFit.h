#pragma once
// How widget space maps onto the window.
#include "platform/base/Application.h"
#include "platform/base/Math.h"

namespace dustup {

// Widgets are laid out in reference pixels (1280 x 720); the window shows them scaled uniformly
// so that the whole reference rectangle fits, and the world's screen is the window measured in
// reference pixels. Touches go through the same map.
struct ViewFit {
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    int windowWidth = kReferenceWidth, windowHeight = kReferenceHeight;  // pixels
    float scale = 1;                                                     // window pixels per reference pixel
    int screenWidth = kReferenceWidth, screenHeight = kReferenceHeight;  // reference pixels

    // The screen a window shows, by the scene's scaling (by default the whole reference
    // rectangle fits).
    static ViewFit forWindow(int width, int height, const ScreenScaling& scaling = {});
    // One window pixel per screen pixel: the picture of a world whose screen is `width` x `height`.
    static ViewFit exact(int width, int height);
    // A window pixel (y down, from the top left) to screen coordinates (y up, from the bottom left).
    Vec2 toScreen(float windowX, float windowY) const;
    // Screen coordinates to window pixels.
    Vec2 toWindow(float screenX, float screenY) const;
};

}  // namespace dustup

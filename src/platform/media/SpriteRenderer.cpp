/*
 * Works out the world box that bounds() hands out, redoing only what changed. measure() takes the
 * sprite's or tiled area's half size and goes on to place(), which alone is enough when just the
 * object moved. Both are const and write the mutable `bounds_`.
 */
#include "platform/media/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(SpriteRenderer) {
    kind.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("tileSize", &SpriteRenderer::tileSize)
        .range(0, 1000)
        .enumField("tileLayout", &SpriteRenderer::tileLayout, {"Repeat", "Scatter", "Run"});
}

void SpriteRenderer::measure(std::uint32_t placement) const {
    Bounds& b = bounds_;
    if (b.sprite != sprite) b.sprite = sprite;
    b.tile = tileBits();
    b.drawn = sprite && sprite->width > 0 && sprite->height > 0;
    if (b.drawn) {
        bool tiled = tileSize.x > 0 && tileSize.y > 0;
        // A sprite 64 pixels wide at 32 pixels per unit is 2 units wide, so its half width is 1.
        b.halfWidth = 0.5f * (tiled ? tileSize.x : static_cast<float>(sprite->width) / sprite->pixelsPerUnit);
        b.halfHeight = 0.5f * (tiled ? tileSize.y : static_cast<float>(sprite->height) / sprite->pixelsPerUnit);
    }
    place(placement);
}

void SpriteRenderer::place(std::uint32_t placement) const {
    Bounds& b = bounds_;
    b.placement = placement;
    // Counted even when nothing is drawn, so that keepsAnswer() notices the rework.
    ++b.revision;
    if (!b.drawn) return;
    const Affine2& m = transform().localToWorld();
    // Axis-aligned box around the turned and scaled sprite.
    float ex = std::fabs(m.ax) * b.halfWidth + std::fabs(m.bx) * b.halfHeight;
    // Absolute values keep turned or mirrored axes from cancelling out: half sizes 1 and 0.5
    // turned by 90 degrees give ex = 0.5 and ey = 1.
    float ey = std::fabs(m.ay) * b.halfWidth + std::fabs(m.by) * b.halfHeight;
    b.box = {{m.tx - ex, m.ty - ey}, {m.tx + ex, m.ty + ey}};
}

// A destroyed renderer leaves the list in the world's end-of-frame sweep.
void SpriteRenderer::onEnterScene() {
    // updateSeen() counts the never-seen grace time from here.
    joinedAt_ = world().time().preciseClock();
    followPlacement();
    world().renderers_.add(*this);
}

}  // namespace dustup

/*
 * Works out the world box that bounds() returns, storing beside it the placement, sprite and tile
 * size it came from so that later calls can reuse it, and stamps each renderer with the clock from
 * which updateSeen() counts its unseen time.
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
        .field("tileSize", &SpriteRenderer::tileSize).range(0, 1000)
        .enumField("tileLayout", &SpriteRenderer::tileLayout, {"Repeat", "Scatter", "Run"});
}

void SpriteRenderer::placeBounds() const {
    Bounds& b = bounds_;
    b.placement = transform().placementVersion();
    if (b.sprite != sprite) b.sprite = sprite;  // moved with the same sprite: no count traffic
    b.tileSize = tileSize;
    b.drawn = sprite && sprite->width > 0 && sprite->height > 0;
    // The keys are already stored, so an empty sprite is not worked out again on each call; min
    // and max keep their earlier values, so callers must heed the false result.
    if (!b.drawn) return;
    const Affine2& m = transform().localToWorld();
    // Both sides must be positive: a tileSize of 4 by 0 falls back to the sprite's own size.
    bool tiled = tileSize.x > 0 && tileSize.y > 0;
    float hw = 0.5f * (tiled ? tileSize.x : static_cast<float>(sprite->width) / sprite->pixelsPerUnit);
    float hh = 0.5f * (tiled ? tileSize.y : static_cast<float>(sprite->height) / sprite->pixelsPerUnit);
    // Axis-aligned box around the turned and scaled sprite.
    float ex = std::fabs(m.ax) * hw + std::fabs(m.bx) * hh;
    // A 2 by 1 sprite turned 90 degrees has hw 1 and hh 0.5, giving ex 0.5 and ey 1.
    float ey = std::fabs(m.ay) * hw + std::fabs(m.by) * hh;
    b.min = {m.tx - ex, m.ty - ey, 0};
    b.max = {m.tx + ex, m.ty + ey, 0};
}

// A destroyed renderer leaves the list in the world's end-of-frame sweep.
void SpriteRenderer::onEnterScene() {
    joinedAt_ = world().time().preciseClock();
    world().renderers_.add(*this);
}

}  // namespace dustup

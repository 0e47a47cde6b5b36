#include "platform/media/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

namespace {
// Seconds of game time a renderer may stay unseen from its start before it counts as gone.
constexpr double kNeverSeenGrace = 1.0;
}  // namespace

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

bool SpriteRenderer::bounds(Vec3& min, Vec3& max) const {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return false;
    Affine2 m = transform().localToWorld();
    bool tiled = tileSize.x > 0 && tileSize.y > 0;
    float hw = 0.5f * (tiled ? tileSize.x : static_cast<float>(sprite->width) / sprite->pixelsPerUnit);
    float hh = 0.5f * (tiled ? tileSize.y : static_cast<float>(sprite->height) / sprite->pixelsPerUnit);
    // Axis-aligned box around the turned and scaled sprite.
    float ex = std::fabs(m.ax) * hw + std::fabs(m.bx) * hh;
    float ey = std::fabs(m.ay) * hw + std::fabs(m.by) * hh;
    min = {m.tx - ex, m.ty - ey, 0};
    max = {m.tx + ex, m.ty + ey, 0};
    return true;
}

bool SpriteRenderer::updateSeen(bool seen, bool drawn, double clock) {
    bool wasSeen = visible_;
    visible_ = seen;
    bool left = wasSeen && !seen;
    if (seen) settled_ = true;
    // A renderer that has never been seen counts as leaving the view once it has stayed
    // unseen for a while: a shot fired just outside the view and flying away must not
    // live for ever, while one flying into the view has the time to come in.
    if (!settled_ && drawn && clock - joinedAt_ >= kNeverSeenGrace) {
        settled_ = true;
        left = true;
    }
    return left;
}

// A destroyed renderer leaves the list in the world's end-of-frame sweep.
void SpriteRenderer::onEnterScene() {
    joinedAt_ = world().time().preciseClock();
    world().renderers_.add(*this);
}

}  // namespace dustup

#pragma once
// Draws a sprite at its object. Knows whether any camera saw it in the last visibility pass.
#include <bit>
#include <cstdint>
#include <string>

#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Object.h"

namespace dustup {

// How a tiled area picks the frames of its sprite's file for its tiles.
//   Repeat:  the sprite itself on every tile.
//   Scatter: frame 0 on three tiles in four, the other frames shared among the rest, chosen by
//            a hash of the tile's place in the world (floors without a visible repeat).
//   Run:     a wall run along its longer side: frame 0 at its first end (left or top), frame 1 at
//            its last end, frames 2 and on between, chosen by the same hash.
enum class TileLayout { Repeat, Scatter, Run };

class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color{};
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;  // drawn in layer order, then by order within the layer
    int sortingOrder = 0;
    // When not zero: the sprite is repeated edge to edge over a rectangle of this size (local
    // units, centred on the object), so one object can be a whole floor or wall.
    Vec3 tileSize{};
    TileLayout tileLayout = TileLayout::Repeat;
    // Drawn all white while the game clock is before this time (a hit's flash); 0 for never.
    double flashUntil = 0;
    // Leaves fading copies of itself along its way while the game clock is before this time (a
    // dash's trail); 0 for never.
    double trailUntil = 0;
    // Drawn this far (world units) from the object's place; only the picture moves.
    Vec3 drawOffset{};

    Color getColor() const { return color; }
    void setColor(Color c) { color = c; }
    void setAlpha(float a) { color.a = a; }

    // Seen by an enabled camera in the last visibility pass.
    bool isVisible() const { return visible_; }
    // An axis-aligned box on the x-y plane, world units.
    struct Box {
        Vec2 min, max;
    };
    // World-space bounds of the sprite; null when there is no sprite. Kept while the
    // placement, the sprite and the tiling stay the same (walls and floors never move), and
    // the sprite's half size while the sprite and the tiling do (moving sprites).
    const Box* bounds() const {
        const Bounds& b = bounds_;
        const std::uint32_t placement = transform().placementVersion();
        if (b.sprite != sprite || b.tile != tileBits())
            measure(placement);
        else if (b.placement != placement)
            place(placement);
        return b.drawn ? &b.box : nullptr;
    }
    // The visibility pass (ui/Visibility.cpp): whether the renderer is on (active and enabled),
    // whether a camera sees it now, whether it is drawn at all, and the game clock. True when it
    // has just left the view.
    bool updateSeen(bool on, bool seen, bool drawn, double clock) {
        clearChanged();
        testedOn_ = on;
        testedBounds_ = bounds_.revision;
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
    // Whether a test under the views of the last one would give the answer it gave: the
    // renderer was not switched on or off, moved or destroyed since (placementOrStateChanged),
    // and when it was on, it has been seen or given up on, and its sprite and tiling are those its
    // bounds were last worked out from, for that test. An off renderer's test changes nothing once
    // it has been made.
    bool keepsAnswer() const {
        if (placementOrStateChanged()) return false;
        if (!testedOn_) return true;
        const Bounds& b = bounds_;
        return settled_ & (b.revision == testedBounds_) & (b.sprite == sprite) & (b.tile == tileBits());
    }

protected:
    void onEnterScene() override;

private:
    // Seconds of game time a renderer may stay unseen from its start before it counts as gone.
    static constexpr double kNeverSeenGrace = 1.0;

    // What the bounds were worked out from (the sprite held, so that no other sprite can
    // take its address), the sprite's half size and the bounds.
    struct Bounds {
        std::uint32_t placement = 0;
        SpriteRef sprite;                     // none yet
        std::uint64_t tile = 0;               // tileBits()
        float halfWidth = 0, halfHeight = 0;  // local units
        Box box{};
        std::uint32_t revision = 0;  // counts the times the box was worked out
        bool drawn = false;          // the sprite has a size
    };
    // Only the tile size's x and y make the bounds. They are compared by their bits: equal
    // bits give equal bounds.
    std::uint64_t tileBits() const {
        return std::uint64_t{std::bit_cast<std::uint32_t>(tileSize.x)} << 32 | std::bit_cast<std::uint32_t>(tileSize.y);
    }
    // Takes the sprite's half size, then places the bounds.
    void measure(std::uint32_t placement) const;
    // The bounds around the half size at the object's placement.
    void place(std::uint32_t placement) const;
    mutable Bounds bounds_;
    bool visible_ = false;
    // Seen at least once, or given up on after staying unseen since it joined the scene.
    bool settled_ = false;
    // What the last visibility test saw: on or off, and the box's revision.
    bool testedOn_ = false;
    std::uint32_t testedBounds_ = 0;
    double joinedAt_ = 0;  // game clock
};

}  // namespace dustup

#pragma once
// The world through the main camera: the sprite renderers and the one-shot effects' sprites in
// drawing order (tiled areas tile by tile), then every particle.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/media/Effects.h"

namespace dustup {

class World;
class Object;
class Painter;
class SpriteRenderer;

class WorldDrawing {
public:
    explicit WorldDrawing(Painter& painter) : painter_(painter) {}

    // Only while the scene has a main camera; `shown` is the frame's active objects in tree order.
    void drawSprites(World& world);
    void drawParticles(World& world, const std::vector<Object*>& shown);

private:
    // A sprite placed by `m`; `tiled` is the renderer of a tiled area, else null.
    void drawPicture(const SpriteRef& picture, const Affine2& m, Vec3 drawOffset, bool flipX, bool flipY, Color color,
                     bool flashing, const SpriteRenderer* tiled);
    void drawTiles(const SpriteRenderer& r, SDL_Texture* t, Vec2 centre, float tileW, float tileH, float sx, float sy,
                   float ppu);

    // The fading copies a renderer leaves along its way while its trail lasts (a dash).
    void drawTrail(const SpriteRenderer& r, const Affine2& m);

    Painter& painter_;
    // A sprite to draw: a renderer's or a one-shot effect's, with its place in the drawing order.
    struct Drawn {
        const SpriteRenderer* renderer;
        const Effects::Effect* effect;
        int layer, order;
        std::uint64_t index;
    };
    std::vector<Drawn> drawList_;
    // Where trailing renderers were drawn in the last frames, newest first; a few at once.
    struct Trail {
        const SpriteRenderer* renderer = nullptr;
        double until = 0;
        std::array<Vec2, 6> places{};
        int count = 0;
    };
    std::array<Trail, 4> trails_{};
};

}  // namespace dustup

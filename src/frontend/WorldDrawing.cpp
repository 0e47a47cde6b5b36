#include "frontend/WorldDrawing.h"

#include <algorithm>
#include <cmath>

#include "frontend/Painter.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup {

void WorldDrawing::drawSprites(World& world) {
    // Sorting layer, then order in the layer, then the order the renderers joined the scene; the
    // one-shot effects after the renderers, in the order they were played.
    drawList_.clear();
    const auto& all = world.spriteRenderers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SpriteRenderer* r = all[i];
        if (r->sprite && r->activeAndEnabled() && r->isVisible())
            drawList_.push_back({r, nullptr, r->sortingLayer, r->sortingOrder, i});
    }
    for (const Effects::Effect& e : world.effects().playing())
        if (e.look.sprite)
            drawList_.push_back({nullptr, &e, e.look.sortingLayer, e.look.sortingOrder, all.size() + e.order});
    std::sort(drawList_.begin(), drawList_.end(), [](const Drawn& a, const Drawn& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    for (const Drawn& d : drawList_) {
        if (d.renderer) {
            const SpriteRenderer& r = *d.renderer;
            Affine2 m = r.transform().localToWorld();
            if (r.trailUntil > painter_.clock()) drawTrail(r, m);
            drawPicture(r.sprite, m, r.drawOffset, r.flipX, r.flipY, r.color, r.flashUntil > painter_.clock(), &r);
        } else {
            const Effects::Look& look = d.effect->look;
            drawPicture(look.sprite, d.effect->place, look.drawOffset, look.flipX, look.flipY, look.color, false,
                        nullptr);
        }
    }
}

void WorldDrawing::drawTrail(const SpriteRenderer& r, const Affine2& m) {
    // A trail that ended frees its place (its renderer may be gone since).
    const double now = painter_.clock();
    Trail* trail = nullptr;
    for (Trail& t : trails_)
        if (t.renderer == &r && t.until > now) trail = &t;
    for (Trail& t : trails_)
        if (!trail && t.until <= now) trail = &t, t = Trail{&r};
    if (!trail) return;
    trail->until = r.trailUntil;
    // A copy every fifth of a unit travelled, the oldest faintest.
    constexpr float kSpacing = 0.2f;
    Vec2 here{m.tx, m.ty};
    if (trail->count == 0 || std::hypot(here.x - trail->places[0].x, here.y - trail->places[0].y) >= kSpacing) {
        std::copy_backward(trail->places.begin(), trail->places.end() - 1, trail->places.end());
        trail->places[0] = here;
        trail->count = std::min<int>(trail->count + 1, static_cast<int>(trail->places.size()));
    }
    const Color dust{1.0f, 0.92f, 0.75f, 1.0f};
    for (int i = trail->count - 1; i >= 1; --i) {
        Affine2 at = m;
        at.tx = trail->places[static_cast<std::size_t>(i)].x;
        at.ty = trail->places[static_cast<std::size_t>(i)].y;
        Color c = dust;
        c.a = r.color.a * 0.45f * (1.0f - static_cast<float>(i) / static_cast<float>(trail->places.size()));
        drawPicture(r.sprite, at, r.drawOffset, r.flipX, r.flipY, c, false, nullptr);
    }
}

void WorldDrawing::drawPicture(const SpriteRef& picture, const Affine2& m, Vec3 drawOffset, bool flipX, bool flipY,
                               Color color, bool flashing, const SpriteRenderer* tiled) {
    const Sprite& sprite = *picture;
    // The object's map as a turn, a width scale and a (possibly mirrored) height scale.
    float sx = std::hypot(m.ax, m.ay);
    if (sx < 1e-6f) return;
    float sy = (m.ax * m.by - m.ay * m.bx) / sx;
    float angle = std::atan2(m.ay, m.ax) * kRadToDeg;
    float ppu = painter_.windowPixelsPerUnit();
    float w = static_cast<float>(sprite.width) / sprite.pixelsPerUnit * sx * ppu;
    float h = static_cast<float>(sprite.height) / sprite.pixelsPerUnit * std::fabs(sy) * ppu;
    Vec2 c = painter_.worldToWindow({m.tx + drawOffset.x, m.ty + drawOffset.y, 0});
    // Edges on whole pixels, so that tiles laid edge to edge leave no seam between them.
    float left = std::round(c.x - w * 0.5f), top = std::round(c.y - h * 0.5f);
    SDL_FRect dst{left, top, std::round(c.x + w * 0.5f) - left, std::round(c.y + h * 0.5f) - top};
    int flip = SDL_FLIP_NONE;
    if (flipX) flip |= SDL_FLIP_HORIZONTAL;
    if ((sy < 0) != flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_Texture* t = flashing ? painter_.flashTexture(picture) : painter_.texture(picture);
    if (!t) {
        painter_.fill(dst, color);
        return;
    }
    SDL_SetTextureColorMod(t, colourByte(color.r), colourByte(color.g), colourByte(color.b));
    SDL_SetTextureAlphaMod(t, colourByte(color.a));
    if (tiled && tiled->tileSize.x > 0 && tiled->tileSize.y > 0) {
        drawTiles(*tiled, t, c, w, h, sx, std::fabs(sy), ppu);
        return;
    }
    // The window's y runs down, so a turn anticlockwise in the world is clockwise's negative.
    SDL_RenderCopyExF(painter_.target(), t, nullptr, &dst, -angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

namespace {

// A well-mixed hash of a tile's place, the same for the same place in every frame and run.
std::uint32_t tileHash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

}  // namespace

void WorldDrawing::drawTiles(const SpriteRenderer& r, SDL_Texture* t, Vec2 centre, float tileW, float tileH, float sx,
                             float sy, float ppu) {
    // Tiled areas are laid out unturned: floors and walls stand square to the view. Tiles run
    // from the top left; the last column and row show as much of the sprite as fits.
    const Sprite& sprite = *r.sprite;
    float areaW = r.tileSize.x * sx * ppu, areaH = r.tileSize.y * sy * ppu;
    float left = centre.x - areaW * 0.5f, top = centre.y - areaH * 0.5f;
    // An area of more tiles than a screen could show is drawn as one stretched sprite.
    constexpr float kMaxTiles = 1 << 16;
    if (!(tileW >= 1 && tileH >= 1 && (areaW / tileW) * (areaH / tileH) <= kMaxTiles)) {
        SDL_FRect all{left, top, areaW, areaH};
        SDL_RenderCopyF(painter_.target(), t, nullptr, &all);
        return;
    }
    const std::vector<SDL_Texture*>* frames = nullptr;
    if (r.tileLayout != TileLayout::Repeat && r.flashUntil <= painter_.clock()) frames = &painter_.fileFrames(r.sprite);
    int columns = static_cast<int>(std::ceil(areaW / tileW - 0.01f)),
        rows = static_cast<int>(std::ceil(areaH / tileH - 0.01f));
    bool across = areaW >= areaH;
    // The world tile of the top-left corner, so that a tile's choice is tied to its place.
    Affine2 m = r.transform().localToWorld();
    float unitW = static_cast<float>(sprite.width) / sprite.pixelsPerUnit * sx;
    float unitH = static_cast<float>(sprite.height) / sprite.pixelsPerUnit * sy;
    int originX = static_cast<int>(std::lround((m.tx - r.tileSize.x * sx * 0.5f) / unitW));
    int originY = static_cast<int>(std::lround((m.ty + r.tileSize.y * sy * 0.5f) / unitH));
    int row = 0;
    for (float y = 0; y < areaH - 0.5f; y += tileH, ++row) {
        float rowH = std::min(tileH, areaH - y);
        int column = 0;
        for (float x = 0; x < areaW - 0.5f; x += tileW, ++column) {
            float colW = std::min(tileW, areaW - x);
            SDL_Texture* tile = t;
            if (frames && frames->size() > 1) {
                std::uint32_t h = tileHash(originX + column, originY - row);
                std::size_t n = frames->size();
                if (r.tileLayout == TileLayout::Scatter) {
                    tile = (*frames)[(h & 3u) != 0 ? 0 : 1 + (h >> 2) % (n - 1)];
                } else {
                    int along = across ? column : row, length = across ? columns : rows;
                    std::size_t pick = along == 0 ? 0 : along == length - 1 ? 1 : n > 2 ? 2 + h % (n - 2) : 0;
                    tile = (*frames)[pick];
                }
                SDL_SetTextureColorMod(tile, colourByte(r.color.r), colourByte(r.color.g), colourByte(r.color.b));
                SDL_SetTextureAlphaMod(tile, colourByte(r.color.a));
            }
            SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(sprite.width * colW / tileW))),
                         std::max(1, static_cast<int>(std::lround(sprite.height * rowH / tileH)))};
            float l = std::round(left + x), tp = std::round(top + y);
            SDL_FRect dst{l, tp, std::round(left + x + colW) - l, std::round(top + y + rowH) - tp};
            SDL_RenderCopyF(painter_.target(), tile, &src, &dst);
        }
    }
}

void WorldDrawing::drawParticles(World& world, const std::vector<Object*>& shown) {
    const Kind* particleKind = Kind::of<ParticleSystem>();
    const float ppu = painter_.windowPixelsPerUnit();
    auto draw = [&](const ParticleEmitter::Particles& particles) {
        for (const ParticleEmitter::Particle& p : particles) {
            Vec2 at = painter_.worldToWindow({p.position.x, p.position.y, 0});
            float side = std::max(1.0f, p.size * ppu);
            Color col = p.color;
            col.a *= 1.0f - p.age / p.life;
            painter_.fill({at.x - side * 0.5f, at.y - side * 0.5f, side, side}, col);
        }
    };
    for (Object* o : shown)
        for (const auto& c : o->components())
            if (c->kind() == particleKind && c->activeAndEnabled())
                draw(static_cast<const ParticleSystem&>(*c).particles());
    for (const Effects::Effect& e : world.effects().playing()) draw(e.emitter.particles());
}

}  // namespace dustup

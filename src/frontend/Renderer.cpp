#include "frontend/Renderer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "frontend/ServiceScreens.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/data/AssetStore.h"
#include "platform/media/Effects.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"

namespace dustup {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// ---- the view fit ----

ViewFit ViewFit::forWindow(int width, int height, const ScreenScaling& scaling) {
    ViewFit f;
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
    return {windowX / scale, (static_cast<float>(windowHeight) - windowY) / scale};
}

Vec2 ViewFit::toWindow(float screenX, float screenY) const {
    return {screenX * scale, static_cast<float>(windowHeight) - screenY * scale};
}

// ---- guides of the debug overlay ----

class Renderer::OverlayGuides : public Guides {
public:
    explicit OverlayGuides(Renderer& r) : r_(r) {}
    void setColor(Color c) override { color_ = c; }
    Color color() const override { return color_; }
    void setTransform(Vec3 position, Quat rotation) override { position_ = position, rotation_ = rotation; }
    void transform(Vec3& position, Quat& rotation) const override { position = position_, rotation = rotation_; }
    void wireBox(Vec3 centre, Vec3 size) override {
        // Seen along the view axis, a box is its x-y rectangle.
        use();
        r_.worldBox(position_ + rotation_.rotate(centre), rotation_.rotate({size.x * 0.5f, 0, 0}),
                    rotation_.rotate({0, size.y * 0.5f, 0}));
    }
    void frustum(Vec3 centre, float fieldOfView, float maxRange, float, float aspect) override {
        // Its far face, which is what a view along the axis shows.
        use();
        float halfH = std::tan(fieldOfView * 0.5f * kDegToRad) * maxRange;
        r_.worldBox(position_ + rotation_.rotate(centre), rotation_.rotate({halfH * aspect, 0, 0}),
                    rotation_.rotate({0, halfH, 0}));
    }

private:
    void use() { SDL_SetRenderDrawColor(r_.target_, channel(color_.r), channel(color_.g), channel(color_.b), channel(color_.a)); }
    Renderer& r_;
    Color color_{};
    Vec3 position_{};
    Quat rotation_{};
};

// ---- set-up ----

Renderer::Renderer(SDL_Renderer* target, AssetStore* assets) : target_(target), assets_(assets) {
    if (!TTF_WasInit()) {
        TTF_Init();
        ttfStarted_ = true;
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [sprite, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [sprite, t] : flashTextures_) SDL_DestroyTexture(t.texture);
    for (auto& [text, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [text, t] : labels_) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

SDL_Texture* Renderer::texture(const SpriteRef& sprite) {
    if (auto it = textures_.find(sprite.get()); it != textures_.end()) return it->second.texture;
    SDL_Texture* t = nullptr;
    if (!sprite->rgba.empty()) {
        t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, sprite->rgba.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
    textures_[sprite.get()] = {sprite, t};
    return t;
}

SDL_Texture* Renderer::flashTexture(const SpriteRef& sprite) {
    if (auto it = flashTextures_.find(sprite.get()); it != flashTextures_.end()) return it->second.texture;
    SDL_Texture* t = nullptr;
    if (!sprite->rgba.empty()) {
        std::vector<std::uint32_t> white(sprite->rgba.size());
        // RGBA32 keeps its bytes in r, g, b, a order in memory whatever the machine's byte order.
        for (std::size_t i = 0; i < white.size(); ++i) {
            auto* px = reinterpret_cast<std::uint8_t*>(&white[i]);
            const auto* from = reinterpret_cast<const std::uint8_t*>(&sprite->rgba[i]);
            px[0] = px[1] = px[2] = 255;
            px[3] = from[3];
        }
        t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, white.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
    flashTextures_[sprite.get()] = {sprite, t};
    return t;
}

const std::vector<SDL_Texture*>& Renderer::fileFrames(const SpriteRef& sprite) {
    if (auto it = fileFrames_.find(sprite.get()); it != fileFrames_.end()) return it->second;
    std::vector<SDL_Texture*> frames;
    // Frame 0 of a file is named by the file's path, the others by the path and ":N".
    std::string file = sprite->path;
    if (auto colon = file.rfind(':'); colon != std::string::npos && file.find('/', colon) == std::string::npos)
        file.resize(colon);
    std::string error;
    int count = assets_ ? assets_->spriteFrameCount(file, error) : 0;
    for (int i = 0; i < count; ++i)
        if (SpriteRef frame = assets_->sprite(file + ":" + std::to_string(i), error)) frames.push_back(texture(frame));
    if (frames.empty()) frames.push_back(texture(sprite));
    return fileFrames_[sprite.get()] = std::move(frames);
}

TTF_Font* Renderer::font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && path != kDefaultFont) f = TTF_OpenFont(kDefaultFont, pixelSize);
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[key] = f;
    return f;
}

SpriteRef Renderer::stock(const char* path) {
    if (auto it = stock_.find(path); it != stock_.end()) return it->second;
    SpriteRef s;
    std::string error;
    if (assets_) s = assets_->sprite(path, error);
    stock_[path] = s;
    return s;
}

// ---- the frame ----

void Renderer::draw(World& world, const ViewFit& fit) {
    fit_ = fit;
    camera_ = world.mainCamera();
    Color bg = camera_ ? camera_->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(target_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(target_);
    clock_ = world.time().preciseClock();
    shake_ = {};
    if (camera_ && camera_->shakeUntil > clock_ && camera_->shakeUntil > camera_->shakeStart) {
        // Fades out over the shake; the wobble is a fixed function of the clock, so pictures of
        // the same run are the same.
        float left = static_cast<float>((camera_->shakeUntil - clock_) / (camera_->shakeUntil - camera_->shakeStart));
        float t = static_cast<float>(clock_);
        float reach = camera_->shakeStrength * left * windowPixelsPerUnit();
        shake_ = {std::round(std::sin(t * 83.0f) * reach), std::round(std::cos(t * 61.0f) * reach)};
    }
    shown_.clear();
    for (const auto& root : world.roots()) gather(*root);
    if (camera_) {
        drawSprites(world);
        drawParticles(world);
        drawWorldImages();
        if (debugOverlay) drawOverlay();
    }
    for (Object* o : shown_) drawWidgets(*o);
    if (serviceScreens) drawServiceScreens();
    // Texts not drawn this frame belong to widgets or pages that are gone or hidden.
    auto dropUnused = [](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (!it->second.used) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    };
    dropUnused(texts_);
    dropUnused(labels_);
}

Vec2 Renderer::worldToWindow(Vec3 p) const {
    Vec3 s = camera_->worldToScreen(p);
    Vec2 w = fit_.toWindow(s.x, s.y);
    return {w.x + shake_.x, w.y + shake_.y};
}

float Renderer::windowPixelsPerUnit() const {
    return static_cast<float>(fit_.screenHeight) / (2.0f * camera_->orthographicSize) * fit_.scale;
}

void Renderer::drawSprites(World& world) {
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
            drawPicture(r.sprite, r.transform().localToWorld(), r.drawOffset, r.flipX, r.flipY, r.color,
                        r.flashUntil > clock_, &r);
        } else {
            const Effects::Look& look = d.effect->look;
            drawPicture(look.sprite, d.effect->place, look.drawOffset, look.flipX, look.flipY, look.color, false,
                        nullptr);
        }
    }
}

void Renderer::drawPicture(const SpriteRef& picture, const Affine2& m, Vec3 drawOffset, bool flipX, bool flipY,
                           Color color, bool flashing, const SpriteRenderer* tiled) {
    const Sprite& sprite = *picture;
    // The object's map as a turn, a width scale and a (possibly mirrored) height scale.
    float sx = std::hypot(m.ax, m.ay);
    if (sx < 1e-6f) return;
    float sy = (m.ax * m.by - m.ay * m.bx) / sx;
    float angle = std::atan2(m.ay, m.ax) * kRadToDeg;
    float ppu = windowPixelsPerUnit();
    float w = static_cast<float>(sprite.width) / sprite.pixelsPerUnit * sx * ppu;
    float h = static_cast<float>(sprite.height) / sprite.pixelsPerUnit * std::fabs(sy) * ppu;
    Vec2 c = worldToWindow({m.tx + drawOffset.x, m.ty + drawOffset.y, 0});
    // Edges on whole pixels, so that tiles laid edge to edge leave no seam between them.
    float left = std::round(c.x - w * 0.5f), top = std::round(c.y - h * 0.5f);
    SDL_FRect dst{left, top, std::round(c.x + w * 0.5f) - left, std::round(c.y + h * 0.5f) - top};
    int flip = SDL_FLIP_NONE;
    if (flipX) flip |= SDL_FLIP_HORIZONTAL;
    if ((sy < 0) != flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_Texture* t = flashing ? flashTexture(picture) : texture(picture);
    if (!t) {
        fill(dst, color);
        return;
    }
    SDL_SetTextureColorMod(t, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(t, channel(color.a));
    if (tiled && tiled->tileSize.x > 0 && tiled->tileSize.y > 0) {
        drawTiles(*tiled, t, c, w, h, sx, std::fabs(sy), ppu);
        return;
    }
    // The window's y runs down, so a turn anticlockwise in the world is clockwise's negative.
    SDL_RenderCopyExF(target_, t, nullptr, &dst, -angle, nullptr, static_cast<SDL_RendererFlip>(flip));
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

void Renderer::drawTiles(const SpriteRenderer& r, SDL_Texture* t, Vec2 centre, float tileW, float tileH, float sx,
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
        SDL_RenderCopyF(target_, t, nullptr, &all);
        return;
    }
    const std::vector<SDL_Texture*>* frames = nullptr;
    if (r.tileLayout != TileLayout::Repeat && r.flashUntil <= clock_) frames = &fileFrames(r.sprite);
    int columns = static_cast<int>(std::ceil(areaW / tileW - 0.01f)), rows = static_cast<int>(std::ceil(areaH / tileH - 0.01f));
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
                SDL_SetTextureColorMod(tile, channel(r.color.r), channel(r.color.g), channel(r.color.b));
                SDL_SetTextureAlphaMod(tile, channel(r.color.a));
            }
            SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(sprite.width * colW / tileW))),
                         std::max(1, static_cast<int>(std::lround(sprite.height * rowH / tileH)))};
            float l = std::round(left + x), tp = std::round(top + y);
            SDL_FRect dst{l, tp, std::round(left + x + colW) - l, std::round(top + y + rowH) - tp};
            SDL_RenderCopyF(target_, tile, &src, &dst);
        }
    }
}

// ---- particles ----

void Renderer::gather(Object& o) {
    if (!o.activeInScene()) return;
    shown_.push_back(&o);
    for (const auto& child : o.children()) gather(*child);
}

void Renderer::drawParticles(World& world) {
    const Kind* particleKind = Kind::of<ParticleSystem>();
    const float ppu = windowPixelsPerUnit();
    auto draw = [&](const ParticleEmitter::Particles& particles) {
        for (const ParticleEmitter::Particle& p : particles) {
            Vec2 at = worldToWindow({p.position.x, p.position.y, 0});
            float side = std::max(1.0f, p.size * ppu);
            Color col = p.color;
            col.a *= 1.0f - p.age / p.life;
            fill({at.x - side * 0.5f, at.y - side * 0.5f, side, side}, col);
        }
    };
    for (Object* o : shown_)
        for (const auto& c : o->components())
            if (c->kind() == particleKind && c->activeAndEnabled())
                draw(static_cast<const ParticleSystem&>(*c).particles());
    for (const Effects::Effect& e : world.effects().playing()) draw(e.emitter.particles());
}

// ---- debug overlay ----

void Renderer::worldLine(Vec3 a, Vec3 b) {
    Vec2 p = worldToWindow(a), q = worldToWindow(b);
    SDL_RenderDrawLineF(target_, p.x, p.y, q.x, q.y);
}

void Renderer::worldBox(Vec3 c, Vec3 hx, Vec3 hy) {
    Vec3 corners[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
    for (int i = 0; i < 4; ++i) worldLine(corners[i], corners[(i + 1) % 4]);
}

void Renderer::worldCircle(Vec3 c, float radius) {
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / kSegments, b = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        worldLine(c + Vec3{std::cos(a), std::sin(a), 0} * radius, c + Vec3{std::cos(b), std::sin(b), 0} * radius);
    }
}

void Renderer::drawColliders(Object& o) {
    Affine2 m = o.transform.localToWorld();
    Vec3 scale = o.transform.lossyScale();
    float angle = std::atan2(m.ay, m.ax);
    Vec3 axisX{std::cos(angle), std::sin(angle), 0}, axisY{-std::sin(angle), std::cos(angle), 0};
    for (const auto& c : o.components()) {
        auto* col = dynamic_cast<const Collider*>(c.get());
        if (!col || !col->activeAndEnabled()) continue;
        // Solid colliders green, trigger areas yellow.
        if (col->isTrigger) SDL_SetRenderDrawColor(target_, 250, 220, 60, 255);
        else SDL_SetRenderDrawColor(target_, 80, 240, 110, 255);
        Vec3 centre = m.apply(col->offset);
        if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
            worldBox(centre, axisX * std::fabs(box->size.x * scale.x * 0.5f), axisY * std::fabs(box->size.y * scale.y * 0.5f));
        } else if (auto* circle = dynamic_cast<const CircleCollider*>(col)) {
            worldCircle(centre, circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        }
    }
}

void Renderer::drawOverlay() {
    OverlayGuides guides(*this);
    for (Object* o : shown_) drawColliders(*o);
    for (Object* o : shown_)
        for (const auto& c : o->components())
            if (c->activeAndEnabled()) c->onDrawGuides(guides);
}

// ---- widgets ----

SDL_FRect Renderer::widgetRect(Vec3 centre, Vec3 size, Vec3 scale) const {
    float w = std::fabs(size.x * scale.x) * fit_.scale, h = std::fabs(size.y * scale.y) * fit_.scale;
    Vec2 c = fit_.toWindow(centre.x, centre.y);
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Renderer::fill(const SDL_FRect& r, Color c) {
    SDL_SetRenderDrawColor(target_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderFillRectF(target_, &r);
}

void Renderer::drawSpriteInRect(const SpriteRef& sprite, const SDL_FRect& r, Color c, float fillAmount) {
    SDL_Texture* t = sprite ? texture(sprite) : nullptr;
    SDL_FRect dst = r;
    dst.w *= fillAmount;
    if (!t) {
        fill(dst, c);
        return;
    }
    // A bar shows the left part of its picture.
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(sprite->width * fillAmount))), sprite->height};
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
    SDL_RenderCopyF(target_, t, &src, &dst);
}

void Renderer::drawWorldImages() {
    const Kind* imageKind = Kind::of<Image>();
    for (Object* o : shown_)
        for (const auto& c : o->components())
            if (c->kind() == imageKind && static_cast<const Image&>(*c).worldSpace && c->activeAndEnabled())
                drawImage(static_cast<const Image&>(*c));
}

// The world position of a transform whose parents' turns are taken away: the parent's position
// plus the offset, scaled by the parent's size.
Vec3 Renderer::uprightPosition(const Transform& t) {
    const Object* parentObject = t.object().parent();
    if (!parentObject) return t.position();
    const Transform& parent = parentObject->transform;
    Vec3 local = t.localPosition(), scale = parent.lossyScale(), at = parent.position();
    return {at.x + local.x * std::fabs(scale.x), at.y + local.y * std::fabs(scale.y), at.z};
}

void Renderer::drawImage(const Image& image) {
    SDL_FRect r;
    if (image.worldSpace) {
        // Square to the view whatever the object's turn or mirror, and kept upright over its
        // parent: a health bar stays above a body that tips over.
        Vec3 scale = image.transform().lossyScale();
        float ppu = windowPixelsPerUnit();
        float w = std::fabs(image.size.x * scale.x) * ppu, h = std::fabs(image.size.y * scale.y) * ppu;
        Vec2 c = worldToWindow(uprightPosition(image.transform()));
        r = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    } else if (image.coverScreen && image.sprite && image.sprite->width > 0 && image.sprite->height > 0) {
        const auto windowW = static_cast<float>(fit_.windowWidth), windowH = static_cast<float>(fit_.windowHeight);
        const auto spriteW = static_cast<float>(image.sprite->width), spriteH = static_cast<float>(image.sprite->height);
        const float s = std::max(windowW / spriteW, windowH / spriteH);
        r = {(windowW - spriteW * s) * 0.5f, (windowH - spriteH * s) * 0.5f, spriteW * s, spriteH * s};
    } else {
        r = widgetRect(image.transform().position(), image.size, image.transform().lossyScale());
    }
    float amount = image.filled ? image.fillAmount : 1.0f;
    if (amount <= 0) return;
    drawSpriteInRect(image.sprite, r, image.color, amount);
}

namespace {

// The glyphs of a pixel font's strip, left to right, each kPixelGlyphWidth pixels wide
// (spacing included); small letters are drawn as capitals.
constexpr std::string_view kPixelGlyphs = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:-'&/()+%";
constexpr int kPixelGlyphWidth = 6;

int pixelGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::size_t at = kPixelGlyphs.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

}  // namespace

void Renderer::drawPixelText(const Text& text, const SDL_FRect& box) {
    SpriteRef strip = stock(text.font->path.c_str());
    SDL_Texture* t = strip ? texture(strip) : nullptr;
    if (!t) return;
    // Whole window pixels per font pixel, so that every glyph stays crisp.
    float unit = std::max(1.0f, std::round(text.fontSize * fit_.scale / static_cast<float>(strip->height)));
    float lineH = (static_cast<float>(strip->height) + 2) * unit;
    int lines = 1 + static_cast<int>(std::count(text.text.begin(), text.text.end(), '\n'));
    float y = std::round(box.y + (box.h - lineH * static_cast<float>(lines) + 2 * unit) * 0.5f);
    SDL_SetTextureColorMod(t, channel(text.color.r), channel(text.color.g), channel(text.color.b));
    SDL_SetTextureAlphaMod(t, channel(text.color.a));
    std::size_t start = 0;
    while (start <= text.text.size()) {
        std::size_t end = text.text.find('\n', start);
        if (end == std::string::npos) end = text.text.size();
        float width = static_cast<float>(end - start) * kPixelGlyphWidth * unit - unit;
        float x = std::round(box.x + (box.w - width) * 0.5f);
        for (std::size_t i = start; i < end; ++i, x += kPixelGlyphWidth * unit) {
            SDL_Rect src{pixelGlyph(text.text[i]) * kPixelGlyphWidth, 0, kPixelGlyphWidth, strip->height};
            SDL_FRect dst{x, y, kPixelGlyphWidth * unit, static_cast<float>(strip->height) * unit};
            SDL_RenderCopyF(target_, t, &src, &dst);
        }
        y += lineH;
        start = end + 1;
    }
}

void Renderer::drawText(const Text& text) {
    if (text.text.empty()) return;
    SDL_FRect r = widgetRect(text.transform().position(), text.size, text.transform().lossyScale());
    if (text.font && text.font->path.ends_with(".sprite")) {
        drawPixelText(text, r);
        return;
    }
    int pixelSize = std::max(4, static_cast<int>(std::lround(text.fontSize * fit_.scale)));
    std::string fontPath = text.font ? text.font->path : kDefaultFont;
    TextTexture& t = texts_[&text];
    t.used = true;
    if (!t.texture || t.text != text.text || t.pixelSize != pixelSize || t.font != fontPath) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t = {text.text, fontPath, pixelSize, nullptr, 0, 0, true};
        if (TTF_Font* f = font(fontPath, pixelSize)) {
            // Lines break at newlines only; a long line runs over its box, centred on it.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
            if (s) {
                t.texture = SDL_CreateTextureFromSurface(target_, s);
                t.width = s->w, t.height = s->h;
                SDL_FreeSurface(s);
            }
        }
    }
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, channel(text.color.r), channel(text.color.g), channel(text.color.b));
    SDL_SetTextureAlphaMod(t.texture, channel(text.color.a));
    SDL_FRect dst{r.x + (r.w - static_cast<float>(t.width)) * 0.5f, r.y + (r.h - static_cast<float>(t.height)) * 0.5f,
                  static_cast<float>(t.width), static_cast<float>(t.height)};
    SDL_RenderCopyF(target_, t.texture, nullptr, &dst);
}

void Renderer::drawSlider(const Slider& slider) {
    SDL_FRect r = widgetRect(slider.transform().position(), slider.size, slider.transform().lossyScale());
    float span = slider.maxValue - slider.minValue;
    float amount = span > 0 ? std::clamp((slider.value - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    float border = std::max(1.0f, 3.0f * fit_.scale);
    fill(r, {0.13f, 0.09f, 0.07f, 1});
    SDL_FRect inner{r.x + border, r.y + border, r.w - 2 * border, r.h - 2 * border};
    fill(inner, {0.35f, 0.18f, 0.14f, 1});
    if (amount > 0) drawSpriteInRect(stock("sprites/ui_bar_fill.sprite"), inner, {0.86f, 0.22f, 0.2f, 1}, amount);
}

void Renderer::drawJoystick(const Joystick& joystick) {
    if (!touchControlsShown) return;
    Vec3 centre = joystick.transform().position();
    SDL_FRect base = widgetRect(centre, joystick.size * joystick.touchScale(), joystick.transform().lossyScale());
    SpriteRef baseArt = stock("sprites/ui_joystick_base.sprite");
    SpriteRef handleArt = stock("sprites/ui_joystick_handle.sprite");
    Color tint = joystick.color;
    if (touchControlOpacity >= 0) tint.a = touchControlOpacity;
    drawSpriteInRect(baseArt, base,
                     baseArt ? Color{tint.r, tint.g, tint.b, 0.85f * tint.a} : Color{0.2f, 0.15f, 0.1f, 0.6f * tint.a});
    // The handle travels as far as the control lets a finger drag it.
    float reach = 0.5f * std::min(base.w, base.h) * joystick.handleRange;
    float side = std::min(base.w, base.h) * 0.45f;
    float hx = base.x + base.w * 0.5f + joystick.Horizontal() * reach;
    float hy = base.y + base.h * 0.5f - joystick.Vertical() * reach;
    drawSpriteInRect(handleArt, {hx - side * 0.5f, hy - side * 0.5f, side, side},
                     handleArt ? tint : Color{0.9f, 0.8f, 0.6f, 0.9f * tint.a});
}

void Renderer::drawPlainButton(const Button& button) {
    SDL_FRect r = widgetRect(button.transform().position(), button.size, button.transform().lossyScale());
    SpriteRef art = stock("sprites/ui_button.sprite");
    drawSpriteInRect(art, r, art ? Color{1, 1, 1, 1} : Color{0.55f, 0.35f, 0.2f, 1});
}

void Renderer::drawWidgets(Object& o) {
    const Button* button = nullptr;
    bool hasImage = false;
    for (const auto& c : o.components()) {
        if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->activeAndEnabled()) button = b;
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->activeAndEnabled()) hasImage = true;
    }
    if (button && !hasImage) drawPlainButton(*button);
    for (const auto& c : o.components()) {
        if (!c->activeAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            if (!image->worldSpace) drawImage(*image);
        }
        else if (auto* text = dynamic_cast<const Text*>(c.get())) drawText(*text);
        else if (auto* slider = dynamic_cast<const Slider*>(c.get())) drawSlider(*slider);
        else if (auto* stick = dynamic_cast<const Joystick*>(c.get())) drawJoystick(*stick);
    }
    // A button that cannot be pressed is shown greyed.
    if (button && !button->interactable)
        fill(widgetRect(button->transform().position(), button->size, button->transform().lossyScale()),
             {0.1f, 0.1f, 0.1f, 0.5f});
}

// ---- the services' pages ----

namespace {

std::string dateOf(std::int64_t secondsSince1970) {
    if (secondsSince1970 <= 0) return "-";
    auto t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "-";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

SDL_FRect Renderer::boxRect(const ScreenBox& box) const {
    Vec2 topLeft = fit_.toWindow(box.x, box.y + box.height);
    return {topLeft.x, topLeft.y, box.width * fit_.scale, box.height * fit_.scale};
}

void Renderer::drawLabel(const std::string& text, const ScreenBox& box, float fontSize, Color c, bool bold) {
    int pixelSize = std::max(4, static_cast<int>(std::lround(fontSize * fit_.scale)));
    TextTexture& t = labels_[{text, pixelSize, bold}];
    t.used = true;
    if (!t.texture) {
        if (TTF_Font* f = font(bold ? kBoldFont : kDefaultFont, pixelSize)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
                t.texture = SDL_CreateTextureFromSurface(target_, s);
                t.width = s->w, t.height = s->h;
                SDL_FreeSurface(s);
            }
        }
        if (!t.texture) return;
    }
    SDL_FRect r = boxRect(box);
    SDL_SetTextureColorMod(t.texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t.texture, channel(c.a));
    SDL_FRect dst{r.x + (r.w - static_cast<float>(t.width)) * 0.5f, r.y + (r.h - static_cast<float>(t.height)) * 0.5f,
                  static_cast<float>(t.width), static_cast<float>(t.height)};
    SDL_RenderCopyF(target_, t.texture, nullptr, &dst);
}

void Renderer::drawControl(const ScreenBox& box, const char* label) {
    SpriteRef art = stock("sprites/ui_button.sprite");
    drawSpriteInRect(art, boxRect(box), art ? Color{1, 1, 1, 1} : Color{0.55f, 0.35f, 0.2f, 1});
    drawLabel(label, box, 26, {1, 0.96f, 0.86f, 1}, true);
}

void Renderer::drawPagePanel(const ScreenBox& card) {
    // The game stays in sight, dimmed, behind the page. The board is drawn in flat bands: the
    // panel sprite stretched this large would blow its one-pixel rope edge up into blocks.
    fill({0, 0, static_cast<float>(fit_.windowWidth), static_cast<float>(fit_.windowHeight)}, {0, 0, 0, 0.6f});
    fill(boxRect(card), {0.1f, 0.08f, 0.12f, 1});
    fill(boxRect({card.x + 5, card.y + 5, card.width - 10, card.height - 10}), {0.86f, 0.66f, 0.42f, 1});
    fill(boxRect({card.x + 10, card.y + 10, card.width - 20, card.height - 20}), {0.29f, 0.17f, 0.1f, 1});
    fill(boxRect({card.x + 16, card.y + 16, card.width - 32, card.height - 32}), {0.48f, 0.29f, 0.16f, 1});
}

void Renderer::drawServiceScreens() {
    switch (serviceScreens->page()) {
        case ServiceScreens::Page::Advertisement: drawAdvertisement(); break;
        case ServiceScreens::Page::Leaderboards: drawLeaderboards(); break;
        case ServiceScreens::Page::Achievements: drawAchievements(); break;
        case ServiceScreens::Page::None: break;
    }
}

void Renderer::drawAdvertisement() {
    using Page = ServiceScreens::Page;
    LocalAdsService& ads = *serviceScreens->ads();
    LocalAdsService::Screen ad = ads.screen();
    Screen screen{fit_.screenWidth, fit_.screenHeight};
    // The advertisement hides the game entirely, as a phone's ad player does.
    fill({0, 0, static_cast<float>(fit_.windowWidth), static_cast<float>(fit_.windowHeight)}, {0.06f, 0.05f, 0.08f, 1});

    ScreenBox card = ServiceScreens::card(Page::Advertisement, screen);
    float watch = std::max(ads.settings().watchSeconds, 0.001f);
    float played = std::clamp(1.0f - ad.secondsLeft / watch, 0.0f, 1.0f);
    // The card's colour breathes and a coin rolls across it as the advertisement plays.
    float beat = 0.5f + 0.5f * std::sin(ad.secondsLeft * 4.0f);
    fill(boxRect({card.x - 6, card.y - 6, card.width + 12, card.height + 12}), {0.1f, 0.07f, 0.05f, 1});
    fill(boxRect(card), {0.85f + 0.1f * beat, 0.55f + 0.08f * beat, 0.25f, 1});
    ScreenBox band{card.x, card.y + card.height * 0.62f, card.width, card.height * 0.38f};
    fill(boxRect(band), {0.55f, 0.2f + 0.05f * beat, 0.15f, 1});

    int frame = static_cast<int>(ad.secondsLeft * 8.0f) % 4;
    static const char* const kCoinFrames[] = {"sprites/coin.sprite:0", "sprites/coin.sprite:1", "sprites/coin.sprite:2",
                                              "sprites/coin.sprite:3"};
    float coinSide = 64;
    float coinX = card.x + 24 + (card.width - 48 - coinSide) * played;
    float hop = std::fabs(std::sin(ad.secondsLeft * 5.0f)) * 40;
    SpriteRef coin = stock(kCoinFrames[frame]);
    drawSpriteInRect(coin, boxRect({coinX, card.y + 96 + hop, coinSide, coinSide}),
                     coin ? Color{1, 1, 1, 1} : Color{0.95f, 0.8f, 0.2f, 1});

    Color ink{1, 0.97f, 0.9f, 1}, dark{0.2f, 0.1f, 0.05f, 1};
    drawLabel(ad.testMode ? "TEST ADVERTISEMENT" : "ADVERTISEMENT", {band.x, band.y + band.height * 0.45f, band.width, band.height * 0.5f},
              44, ink, true);
    drawLabel(ad.testMode ? "This is a test advertisement. Nothing is for sale."
                          : "An advertisement from the local ads service.",
              {band.x, band.y + 8, band.width, band.height * 0.4f}, 22, ink);
    drawLabel("Ad unit: " + ad.adUnitId, {card.x, card.y + 200, card.width, 36}, 20, dark);

    int seconds = static_cast<int>(std::ceil(ad.secondsLeft - 1e-3f));
    drawLabel("Reward in " + std::to_string(std::max(seconds, 0)) + " s", {card.x, card.y + 46, card.width, 40}, 28, dark, true);
    ScreenBox bar{card.x + 40, card.y + 24, card.width - 80, 14};
    fill(boxRect(bar), {0.3f, 0.15f, 0.08f, 1});
    fill(boxRect({bar.x, bar.y, bar.width * played, bar.height}), {1, 0.92f, 0.55f, 1});

    drawControl(ServiceScreens::control(Page::Advertisement, screen), "Skip");
}

void Renderer::drawLeaderboards() {
    using Page = ServiceScreens::Page;
    const LeaderboardScreen& page = *serviceScreens->games()->leaderboardScreen();
    Screen screen{fit_.screenWidth, fit_.screenHeight};
    ScreenBox card = ServiceScreens::card(Page::Leaderboards, screen);
    drawPagePanel(card);

    Color ink{1, 0.96f, 0.86f, 1}, soft{0.95f, 0.82f, 0.6f, 1};
    float top = card.y + card.height;
    drawLabel("Leaderboards", {card.x, top - 88, card.width, 64}, 40, ink, true);
    drawControl(ServiceScreens::control(Page::Leaderboards, screen), "Close");

    // Rank, score and date columns.
    float rankX = card.x + 40, scoreX = card.x + card.width * 0.28f, dateX = card.x + card.width * 0.56f;
    float rankW = scoreX - rankX, scoreW = dateX - scoreX, dateW = card.x + card.width - 40 - dateX;
    float y = top - 130;
    constexpr float kRow = 38;
    int rows = 0;
    if (page.boards.empty()) drawLabel("No scores yet", {card.x, y - kRow, card.width, kRow}, 26, soft);
    for (const auto& board : page.boards) {
        if (rows >= ServiceScreens::kRowsShown) break;
        drawLabel(board.leaderboardId, {card.x, y - kRow, card.width, kRow}, 24, soft, true);
        y -= kRow;
        drawLabel("Rank", {rankX, y - kRow, rankW, kRow}, 20, soft);
        drawLabel("Score", {scoreX, y - kRow, scoreW, kRow}, 20, soft);
        drawLabel("Date", {dateX, y - kRow, dateW, kRow}, 20, soft);
        y -= kRow;
        if (board.topScores.empty()) {
            drawLabel("No scores yet", {card.x, y - kRow, card.width, kRow}, 24, ink);
            y -= kRow;
        }
        for (std::size_t i = 0; i < board.topScores.size() && rows < ServiceScreens::kRowsShown; ++i, ++rows) {
            const ScoreEntry& e = board.topScores[i];
            drawLabel(std::to_string(i + 1), {rankX, y - kRow, rankW, kRow}, 24, ink, true);
            drawLabel(std::to_string(e.score), {scoreX, y - kRow, scoreW, kRow}, 24, ink);
            drawLabel(dateOf(e.reportedAt), {dateX, y - kRow, dateW, kRow}, 24, ink);
            y -= kRow;
        }
    }
}

void Renderer::drawAchievements() {
    using Page = ServiceScreens::Page;
    const AchievementsScreen& page = *serviceScreens->games()->achievementsScreen();
    Screen screen{fit_.screenWidth, fit_.screenHeight};
    ScreenBox card = ServiceScreens::card(Page::Achievements, screen);
    drawPagePanel(card);

    Color ink{1, 0.96f, 0.86f, 1}, soft{0.95f, 0.82f, 0.6f, 1}, gold{1, 0.85f, 0.3f, 1};
    float top = card.y + card.height;
    drawLabel("Achievements", {card.x, top - 88, card.width, 64}, 40, ink, true);
    drawControl(ServiceScreens::control(Page::Achievements, screen), "Close");

    float nameX = card.x + 40, stateX = card.x + card.width * 0.62f;
    float nameW = stateX - nameX, stateW = card.x + card.width - 40 - stateX;
    float y = top - 130;
    constexpr float kRow = 40;
    if (page.achievements.empty()) drawLabel("No achievements yet", {card.x, y - kRow, card.width, kRow}, 26, soft);
    int rows = 0;
    for (const auto& a : page.achievements) {
        if (rows++ >= ServiceScreens::kRowsShown) break;
        drawLabel(a.achievementId, {nameX, y - kRow, nameW, kRow}, 24, ink);
        std::string state = a.unlocked ? "Unlocked" : std::to_string(static_cast<int>(a.percent)) + " %";
        drawLabel(state, {stateX, y - kRow, stateW, kRow}, 24, a.unlocked ? gold : soft, a.unlocked);
        y -= kRow;
    }
}

}  // namespace dustup

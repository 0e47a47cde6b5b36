/*
 * Wraps one SDL renderer for the other drawing parts: it makes sprites into textures, opens fonts,
 * turns world and screen positions into window pixels, and fills, stretches or frames rectangles.
 * beginFrame has to run before a frame's drawing, since it sets the fit, camera, clock and shake
 * that the conversions read. Textures, fonts and sprites are looked up in caches first, and a
 * failed load is cached as null, so that a missing asset is not tried again on each frame. The
 * texture caches own their SDL textures until forgetTextures or the destructor frees them.
 */
#include "frontend/Painter.h"

#include <cmath>
#include <cstdint>

#include "platform/core/World.h"
#include "platform/data/AssetStore.h"
#include "platform/ui/Camera.h"

namespace dustup {

Painter::Painter(SDL_Renderer* target, AssetStore* assets) : target_(target), assets_(assets) {
    // A host that has started SDL_ttf itself keeps it running: ttfStarted_ stays false and the
    // destructor then leaves the library alone.
    if (!TTF_WasInit()) {
        TTF_Init();
        ttfStarted_ = true;
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

// Fonts are closed before TTF_Quit, which has to come after the last use of a font. fileFrames_ is
// not walked, because its pointers belong to textures_ and would be freed twice.
Painter::~Painter() {
    for (auto& [sprite, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [sprite, t] : flashTextures_) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

void Painter::beginFrame(World& world, const ViewFit& fit) {
    fit_ = fit;
    camera_ = world.mainCamera();
    Color bg = camera_ ? camera_->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(target_, colourByte(bg.r), colourByte(bg.g), colourByte(bg.b), 255);
    SDL_RenderClear(target_);
    clock_ = world.time().preciseClock();
    uiPixelScale_ = world.settings().uiPixelScale;
    shake_ = {};
    // The second test keeps the division below from a zero length. A shake from 10.0 to 10.5 seen
    // at 10.4 has 0.2 of its strength left.
    if (camera_ && camera_->shakeUntil > clock_ && camera_->shakeUntil > camera_->shakeStart) {
        // Fades out over the shake; the wobble is a fixed function of the clock, so pictures of
        // the same run are the same.
        float left = static_cast<float>((camera_->shakeUntil - clock_) / (camera_->shakeUntil - camera_->shakeStart));
        float t = static_cast<float>(clock_);
        // Strength is in world units. With 0.1 units, 0.2 left and 100 window pixels per unit, the
        // world strays at most 2 pixels. The conversion needs fit_ and camera_, both set above.
        float reach = camera_->shakeStrength * left * windowPixelsPerUnit();
        shake_ = {std::round(std::sin(t * 83.0f) * reach), std::round(std::cos(t * 61.0f) * reach)};
    }
}

void Painter::forgetTextures() {
    for (auto& [sprite, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [sprite, t] : flashTextures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
    flashTextures_.clear();
    // These lists point at the textures just destroyed, so they have to go together with
    // textures_.
    fileFrames_.clear();
    stock_ = {};
    stockFound_ = false;
}

void Painter::useLanguage(const std::string& setting) {
    if (assets_) translator_.use(assets_->root(), setting);  // without content, English
}

const StockArt& Painter::stock() {
    if (!stockFound_) {
        // Set before the look-ups, so that art found missing stays null instead of being asked for
        // on each call.
        stockFound_ = true;
        stock_.button = sprite("sprites/ui_button.sprite");
        stock_.barFill = sprite("sprites/ui_bar_fill.sprite");
        stock_.joystickBase = sprite("sprites/ui_joystick_base.sprite");
        stock_.joystickHandle = sprite("sprites/ui_joystick_handle.sprite");
        for (int i = 0; i < 4; ++i) stock_.coin[i] = sprite("sprites/coin.sprite:" + std::to_string(i));
    }
    return stock_;
}

// `rgba` must hold width x height pixels of four bytes, row after row without padding, as the
// pitch of width * 4 says. The pixels are copied into the texture, so the caller's buffer may go
// afterwards. Null when SDL cannot make the texture.
SDL_Texture* Painter::makeTexture(const Sprite& sprite, const void* rgba) {
    SDL_Texture* t =
        SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
    if (t) {
        SDL_UpdateTexture(t, nullptr, rgba, sprite.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

// Keyed by the sprite's address, so `sprite` must not be null. A sprite without pixels gets a null
// entry, which drawSpriteInRect paints as a plain rectangle.
SDL_Texture* Painter::texture(const SpriteRef& sprite) {
    if (auto it = textures_.find(sprite.get()); it != textures_.end()) return it->second.texture;
    SDL_Texture* t = sprite->rgba.empty() ? nullptr : makeTexture(*sprite, sprite->rgba.data());
    textures_[sprite.get()] = {sprite, t};
    return t;
}

SDL_Texture* Painter::flashTexture(const SpriteRef& sprite) {
    if (auto it = flashTextures_.find(sprite.get()); it != flashTextures_.end()) return it->second.texture;
    SDL_Texture* t = nullptr;
    if (!sprite->rgba.empty()) {
        std::vector<std::uint32_t> white(sprite->rgba.size());
        // RGBA32 keeps its bytes in r, g, b, a order in memory whatever the machine's byte order.
        for (std::size_t i = 0; i < white.size(); ++i) {
            auto* px = reinterpret_cast<std::uint8_t*>(&white[i]);
            const auto* from = reinterpret_cast<const std::uint8_t*>(&sprite->rgba[i]);
            // Colour is replaced and alpha kept: a pixel of 40, 80, 20, 128 becomes 255, 255, 255,
            // 128, so soft edges stay soft.
            px[0] = px[1] = px[2] = 255;
            px[3] = from[3];
        }
        t = makeTexture(*sprite, white.data());
    }
    flashTextures_[sprite.get()] = {sprite, t};
    return t;
}

const std::vector<SDL_Texture*>& Painter::fileFrames(const SpriteRef& sprite) {
    if (auto it = fileFrames_.find(sprite.get()); it != fileFrames_.end()) return it->second;
    std::vector<SDL_Texture*> frames;
    // Frame 0 of a file is named by the file's path, the others by the path and ":N".
    std::string file = sprite->path;
    // "sprites/coin.sprite:2" is cut to "sprites/coin.sprite". A colon with a slash after it
    // belongs to a folder's name and is left in.
    if (auto colon = file.rfind(':'); colon != std::string::npos && file.find('/', colon) == std::string::npos)
        file.resize(colon);
    std::string error;
    int count = assets_ ? assets_->spriteFrameCount(file, error) : 0;
    // A frame that does not load is skipped, so a place in the list can differ from the frame's
    // number in the file.
    for (int i = 0; i < count; ++i)
        if (SpriteRef frame = assets_->sprite(file + ":" + std::to_string(i), error)) frames.push_back(texture(frame));
    // Keeps the list from being empty, so that a caller may index into it; the entry itself can
    // still be null.
    if (frames.empty()) frames.push_back(texture(sprite));
    return fileFrames_[sprite.get()] = std::move(frames);
}

// When neither the path nor the default font opens, the null is cached. A fallback is stored under
// the path that was asked for, with a handle of its own, so the destructor closes each handle
// once.
TTF_Font* Painter::font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && path != kDefaultFont) f = TTF_OpenFont(kDefaultFont, pixelSize);
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[key] = f;
    return f;
}

SpriteRef Painter::sprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    SpriteRef s;
    std::string error;
    if (assets_) s = assets_->sprite(std::string(path), error);
    sprites_.emplace(std::string(path), s);
    return s;
}

// Needs a main camera. The shake is added after the fit, in window pixels, so it moves the world
// while widgetRect, which leaves it out, holds the interface still.
Vec2 Painter::worldToWindow(Vec3 p) const {
    Vec3 s = camera_->worldToScreen(p);
    Vec2 w = fit_.toWindow(s.x, s.y);
    return {w.x + shake_.x, w.y + shake_.y};
}

// orthographicSize is half the height of the view in world units. A screen 1080 high with size 5
// and a fit scale of 0.5 gives 1080 / 10 * 0.5 = 54 window pixels per unit.
float Painter::windowPixelsPerUnit() const {
    return static_cast<float>(fit_.screenHeight) / (2.0f * camera_->orthographicSize) * fit_.scale;
}

SDL_FRect Painter::widgetRect(Vec3 centre, Vec3 size, Vec3 scale) const {
    // The absolute value keeps a mirrored widget's rectangle positive: size 100 at scale -2 and
    // fit scale 0.5 is 100 pixels wide, 50 to each side of the centre.
    float w = std::fabs(size.x * scale.x) * fit_.scale, h = std::fabs(size.y * scale.y) * fit_.scale;
    Vec2 c = fit_.toWindow(centre.x, centre.y);
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Painter::setDrawColour(Color c) {
    SDL_SetRenderDrawColor(target_, colourByte(c.r), colourByte(c.g), colourByte(c.b), colourByte(c.a));
}

void Painter::fill(const SDL_FRect& r, Color c) {
    setDrawColour(c);
    SDL_RenderFillRectF(target_, &r);
}

void Painter::focusRing(const SDL_FRect& r) {
    // A rectangle 64 high gives a unit of 4: the light ring covers 0 to 4 pixels outside `r`, the
    // dark one 4 to 8, and `r` itself stays uncovered.
    float unit = std::max(3.0f, std::round(r.h / 16));
    auto ring = [&](float out, float width, Color c) {
        SDL_FRect o{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
        fill({o.x, o.y, o.w, width}, c);
        fill({o.x, o.y + o.h - width, o.w, width}, c);
        fill({o.x, o.y + width, width, o.h - 2 * width}, c);
        fill({o.x + o.w - width, o.y + width, width, o.h - 2 * width}, c);
    };
    ring(2 * unit, unit, {0.08f, 0.05f, 0.03f, 1});
    ring(unit, unit, {1.0f, 0.95f, 0.63f, 1});
}

SDL_Rect inkOf(SDL_Surface* s) {
    // The bounds start inside out, so the first covered pixel sets all four: one pixel at (3, 2)
    // gives {3, 2, 1, 1}. If `right` is still -1 at the end, no pixel was covered.
    int left = s->w, top = s->h, right = -1, bottom = -1;
    if (SDL_LockSurface(s) != 0) return {0, 0, s->w, s->h};
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch in bytes, since a surface may pad its rows beyond the width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] & s->format->Amask) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    SDL_UnlockSurface(s);
    return right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

int Painter::edgeUnit(const SDL_FRect& r, int edge) const {
    // Never thicker than the art's own scale on this screen.
    int unit = std::max(1, static_cast<int>(std::floor(uiPixelScale_ * fit_.scale + 1e-3f)));
    while (unit > 1 && 2.0f * static_cast<float>(edge * unit) > std::min(r.w, r.h)) --unit;
    return unit;
}

// `unit` must be at least 1, or the repeated side pieces would have no length and their loops
// would not advance.
void Painter::drawSpriteFramed(const SpriteRef& sprite, const SDL_FRect& r, Color c, int edge, int unit) {
    SDL_Texture* t = sprite ? texture(sprite) : nullptr;
    // A sprite without a middle between its edges cannot be cut in nine and is stretched whole.
    if (!t || sprite->width <= 2 * edge || sprite->height <= 2 * edge) return drawSpriteInRect(sprite, r, c);
    SDL_SetTextureColorMod(t, colourByte(c.r), colourByte(c.g), colourByte(c.b));
    SDL_SetTextureAlphaMod(t, colourByte(c.a));
    // Whole window pixels: the frame's outer corners on the pixel grid.
    const float left = std::round(r.x), top = std::round(r.y), right = std::round(r.x + r.w),
                bottom = std::round(r.y + r.h), deep = static_cast<float>(edge * unit);
    const int midW = sprite->width - 2 * edge, midH = sprite->height - 2 * edge;
    // Sprite columns (x) or rows (y) [0, edge), the middle, [size - edge, size) and where each goes.
    const float xs[] = {left, left + deep, right - deep, right}, ys[] = {top, top + deep, bottom - deep, bottom};
    const int sx[] = {0, edge, sprite->width - edge}, sy[] = {0, edge, sprite->height - edge};
    const int sw[] = {edge, midW, edge}, sh[] = {edge, midH, edge};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            if (w <= 0 || h <= 0) continue;
            if (row == 1 && col == 1) {  // the middle, stretched
                SDL_Rect src{sx[1], sy[1], sw[1], sh[1]};
                SDL_FRect dst{xs[1], ys[1], w, h};
                SDL_RenderCopyF(target_, t, &src, &dst);
                continue;
            }
            // A corner once; a side repeated along its length, its last piece cut short.
            const float pieceW = col == 1 ? static_cast<float>(midW * unit) : w;
            const float pieceH = row == 1 ? static_cast<float>(midH * unit) : h;
            // A side 60 pixels long with a middle of 8 sprite pixels at unit 3 takes pieces of 24,
            // 24 and 12; the last reads 12 / 3 = 4 sprite pixels.
            for (float y = ys[row]; y < ys[row + 1]; y += pieceH)
                for (float x = xs[col]; x < xs[col + 1]; x += pieceW) {
                    const float cw = std::min(pieceW, xs[col + 1] - x), ch = std::min(pieceH, ys[row + 1] - y);
                    SDL_Rect src{sx[col], sy[row], col == 1 ? static_cast<int>(std::ceil(cw / unit)) : sw[col],
                                 row == 1 ? static_cast<int>(std::ceil(ch / unit)) : sh[row]};
                    SDL_FRect dst{x, y, col == 1 ? static_cast<float>(src.w * unit) : cw,
                                  row == 1 ? static_cast<float>(src.h * unit) : ch};
                    // Rounding the source up can overshoot the side's end: 13 pixels left at unit
                    // 3 read 5 sprite pixels, 15 window pixels, which are cut to 13.
                    dst.w = std::min(dst.w, xs[col + 1] - x), dst.h = std::min(dst.h, ys[row + 1] - y);
                    SDL_RenderCopyF(target_, t, &src, &dst);
                }
        }
}

void Painter::drawSpriteInRect(const SpriteRef& sprite, const SDL_FRect& r, Color c, float fillAmount) {
    SDL_Texture* t = sprite ? texture(sprite) : nullptr;
    SDL_FRect dst = r;
    dst.w *= fillAmount;
    if (!t) {
        fill(dst, c);
        return;
    }
    // Source and target shrink alike, so a bar is cut and not squeezed: a sprite 64 wide at 0.25
    // gives its left 16 columns. At least one column is read when the product rounds to 0.
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(sprite->width * fillAmount))), sprite->height};
    // The tint stays on a texture, which other callers share through the cache, so it is set
    // before each copy.
    SDL_SetTextureColorMod(t, colourByte(c.r), colourByte(c.g), colourByte(c.b));
    SDL_SetTextureAlphaMod(t, colourByte(c.a));
    SDL_RenderCopyF(target_, t, &src, &dst);
}

}  // namespace dustup

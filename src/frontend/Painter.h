#pragma once
// What every part of the renderer draws with: the SDL target, the textures made from sprites,
// the fonts, the interface's stock art, and this frame's view (fit, main camera, shake, clock).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/Translator.h"
#include "frontend/ViewFit.h"
#include "platform/base/Assets.h"
#include "platform/base/Math.h"

namespace dustup {

class World;
class Camera;
class Transform;
class AssetStore;

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A colour channel in [0, 1] as SDL's byte.
inline Uint8 colourByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A line of text made into a texture, kept while it is drawn every frame.
struct TextTexture {
    std::string text;
    std::string font;
    int pixelSize = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool used = false;
    int language = 0;   // the translator's revision it was drawn in
    std::string shown;  // the text as drawn, in the player's language
    SDL_Rect ink{};     // the pixels its letters cover, in the texture
};

// The pixels of a rendered text (32-bit, alpha in its format) that its letters cover.
SDL_Rect inkOf(SDL_Surface* surface);

// Frees the texts of `cache` not drawn since the last call (their widgets or pages are gone or
// hidden) and marks the rest as not yet drawn.
template <class Cache>
void dropUndrawnTexts(Cache& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// The interface's stock art, found once.
struct StockArt {
    SpriteRef button, barFill, joystickBase, joystickHandle;
    SpriteRef coin[4];
};

class Painter {
public:
    // `assets` gives the interface's stock art; may be null.
    Painter(SDL_Renderer* target, AssetStore* assets);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Takes this frame's view and clears the target to the main camera's background.
    void beginFrame(World& world, const ViewFit& fit);

    SDL_Renderer* target() const { return target_; }
    const ViewFit& fit() const { return fit_; }
    // The main camera this frame; null when the scene has none.
    const Camera* camera() const { return camera_; }
    double clock() const { return clock_; }
    const StockArt& stock();
    // The player's language for every text drawn: `setting` as PlayerSettings::language says,
    // its catalogue found in the content folder (without one, English).
    void useLanguage(const std::string& setting);
    const Translator& translator() const { return translator_; }

    SDL_Texture* texture(const SpriteRef& sprite);
    // Drops every texture made from sprites and the stock art: the content was read again.
    void forgetTextures();
    // The sprite's shape in white, for a hit's flash.
    SDL_Texture* flashTexture(const SpriteRef& sprite);
    // Every frame of the sprite's file, for tiled areas that pick among them; the sprite alone
    // when its file cannot be read.
    const std::vector<SDL_Texture*>& fileFrames(const SpriteRef& sprite);
    TTF_Font* font(const std::string& path, int pixelSize);
    // A sprite of the content by its path, loaded on first use (null when missing).
    SpriteRef sprite(std::string_view path);

    // World space, through the main camera (with this frame's shake); only while there is one.
    Vec2 worldToWindow(Vec3 p) const;
    float windowPixelsPerUnit() const;
    // Screen space: a widget's rectangle in window pixels.
    SDL_FRect widgetRect(Vec3 centre, Vec3 size, Vec3 scale) const;

    void setDrawColour(Color c);
    void fill(const SDL_FRect& r, Color c);
    // The focus's outline around `r`: a light ring inside a dark one, so that it reads on light
    // and dark backings alike.
    void focusRing(const SDL_FRect& r);
    // The sprite stretched over `r`, tinted; a bar (`fillAmount` below 1) shows the left part of
    // it. A missing sprite is a plain rectangle of the colour.
    void drawSpriteInRect(const SpriteRef& sprite, const SDL_FRect& r, Color c, float fillAmount = 1);
    // The window pixels per sprite pixel of a frame's edge `edge` sprite pixels deep in `r`:
    // the interface pixel scale on this screen, rounded down, and no more than leaves the middle.
    int edgeUnit(const SDL_FRect& r, int edge) const;
    // The sprite as a frame in nine parts over `r` (Image::edge), `unit` window pixels per
    // sprite pixel in its corners and sides.
    void drawSpriteFramed(const SpriteRef& sprite, const SDL_FRect& r, Color c, int edge, int unit);

private:
    struct CachedTexture {
        SpriteRef sprite;  // keeps the sprite, and so its address, alive
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* makeTexture(const Sprite& sprite, const void* rgba);

    SDL_Renderer* target_;
    AssetStore* assets_;
    ViewFit fit_;
    const Camera* camera_ = nullptr;
    Vec2 shake_{};            // window pixels the world is drawn off its place this frame
    double clock_ = 0;        // the world's game clock this frame
    float uiPixelScale_ = 1;  // interface pixels per sprite pixel, of the world drawn
    std::unordered_map<const Sprite*, CachedTexture> textures_;
    std::unordered_map<const Sprite*, CachedTexture> flashTextures_;
    std::unordered_map<const Sprite*, std::vector<SDL_Texture*>> fileFrames_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, SpriteRef, std::less<>> sprites_;
    StockArt stock_;
    Translator translator_;
    bool stockFound_ = false;
    bool ttfStarted_ = false;
};

}  // namespace dustup

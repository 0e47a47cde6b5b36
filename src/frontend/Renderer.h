#pragma once
// Draws a world with SDL's 2D renderer: sprites through the main camera, particles, the debug
// overlay, then the screen-space widgets. Works the same on a window and on an offscreen surface.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/Assets.h"
#include "platform/base/Guides.h"
#include "platform/base/Math.h"
#include "platform/media/Effects.h"

namespace dustup {

class World;
class Transform;
class Camera;
class SpriteRenderer;
class Object;
class AssetStore;
class Image;
class Text;
class Slider;
class Joystick;
class Button;
class ServiceScreens;
struct ScreenBox;

// How widget space maps onto the window. Widgets are laid out in reference pixels (1280 x 720);
// the window shows them scaled uniformly so that the whole reference rectangle fits, and the
// world's screen is the window measured in reference pixels. Touches go through the same map.
struct ViewFit {
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    int windowWidth = kReferenceWidth, windowHeight = kReferenceHeight;  // pixels
    float scale = 1;                                                      // window pixels per reference pixel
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

class Renderer {
public:
    // `assets` gives the interface's stock art (joystick, buttons, bars); may be null.
    Renderer(SDL_Renderer* target, AssetStore* assets);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame of `world` over the whole target.
    void draw(World& world, const ViewFit& fit);

    bool debugOverlay = false;
    // The on-screen touch controls (the joystick): hidden while the keyboard or a controller is
    // played; drawn at the player's opacity when it is set (0 to 1), else at the level's colour.
    bool touchControlsShown = true;
    float touchControlOpacity = -1;
    // The services' pages, drawn over everything while one shows; may be null.
    const ServiceScreens* serviceScreens = nullptr;

private:
    struct CachedTexture {
        SpriteRef sprite;  // keeps the sprite, and so its address, alive
        SDL_Texture* texture = nullptr;
    };
    struct TextTexture {
        std::string text;
        std::string font;
        int pixelSize = 0;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool used = false;
    };
    class OverlayGuides;

    SDL_Texture* texture(const SpriteRef& sprite);
    // The sprite's shape in white, for a hit's flash.
    SDL_Texture* flashTexture(const SpriteRef& sprite);
    // Every frame of the sprite's file, for tiled areas that pick among them; the sprite alone
    // when its file cannot be read.
    const std::vector<SDL_Texture*>& fileFrames(const SpriteRef& sprite);
    TTF_Font* font(const std::string& path, int pixelSize);
    SpriteRef stock(const char* path);

    // World space, through the camera.
    Vec2 worldToWindow(Vec3 p) const;
    float windowPixelsPerUnit() const;
    void drawSprites(World& world);
    // A sprite placed by `m`; `tiled` is the renderer of a tiled area, else null.
    void drawPicture(const SpriteRef& picture, const Affine2& m, Vec3 drawOffset, bool flipX, bool flipY, Color color,
                     bool flashing, const SpriteRenderer* tiled);
    void drawTiles(const SpriteRenderer& r, SDL_Texture* t, Vec2 centre, float tileW, float tileH, float sx, float sy,
                   float ppu);
    // The objects active in the scene, in tree order: the frame's one walk of the tree.
    void gather(Object& o);
    void drawParticles(World& world);
    void drawOverlay();
    void drawColliders(Object& o);
    void worldLine(Vec3 a, Vec3 b);
    void worldBox(Vec3 centre, Vec3 halfX, Vec3 halfY);
    void worldCircle(Vec3 centre, float radius);

    // Screen space.
    void drawWidgets(Object& o);
    void drawWorldImages();
    SDL_FRect widgetRect(Vec3 centre, Vec3 size, Vec3 scale) const;
    void drawImage(const Image& image);
    void drawText(const Text& text);
    // A text in a pixel font: glyphs cut from a sprite strip, scaled by whole pixels.
    void drawPixelText(const Text& text, const SDL_FRect& box);
    void drawSlider(const Slider& slider);
    void drawJoystick(const Joystick& joystick);
    void drawPlainButton(const Button& button);
    void fill(const SDL_FRect& r, Color c);
    void drawSpriteInRect(const SpriteRef& sprite, const SDL_FRect& r, Color c, float fillAmount = 1);
    static Vec3 uprightPosition(const Transform& t);

    // The services' pages.
    SDL_FRect boxRect(const ScreenBox& box) const;
    // A line of text centred in `box` (screen pixels), at a font size in reference pixels.
    void drawLabel(const std::string& text, const ScreenBox& box, float fontSize, Color c, bool bold = false);
    void drawControl(const ScreenBox& box, const char* label);
    void drawPagePanel(const ScreenBox& card);
    void drawServiceScreens();
    void drawAdvertisement();
    void drawLeaderboards();
    void drawAchievements();

    SDL_Renderer* target_;
    AssetStore* assets_;
    ViewFit fit_;
    const Camera* camera_ = nullptr;
    std::unordered_map<const Sprite*, CachedTexture> textures_;
    std::unordered_map<const Sprite*, CachedTexture> flashTextures_;
    std::unordered_map<const Sprite*, std::vector<SDL_Texture*>> fileFrames_;
    Vec2 shake_{};     // window pixels the world is drawn off its place this frame
    double clock_ = 0;  // the world's game clock this frame
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<const Text*, TextTexture> texts_;
    std::map<std::tuple<std::string, int, bool>, TextTexture> labels_;
    std::map<std::string, SpriteRef> stock_;
    // A sprite to draw: a renderer's or a one-shot effect's, with its place in the drawing order.
    struct Drawn {
        const SpriteRenderer* renderer;
        const Effects::Effect* effect;
        int layer, order;
        std::uint64_t index;
    };
    std::vector<Drawn> drawList_;
    std::vector<Object*> shown_;
    bool ttfStarted_ = false;
};

}  // namespace dustup

#pragma once
// The widgets: images (on the screen, or in the world over their object), texts (in a font, or
// in a pixel font cut from a glyph strip), sliders, the joystick and buttons. Each widget kind
// draws through the function registered for it in the constructor; a component's kind is matched
// against them once, and its drawer is kept by the kind's index.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/Painter.h"

namespace dustup {

class Component;
class Object;
class Transform;
class Image;
class Text;
class Slider;
class Joystick;
class Button;
class Widget;

class WidgetDrawing {
public:
    explicit WidgetDrawing(Painter& painter);
    ~WidgetDrawing();
    WidgetDrawing(const WidgetDrawing&) = delete;
    WidgetDrawing& operator=(const WidgetDrawing&) = delete;

    // The on-screen touch controls (the joystick): hidden while the keyboard or a controller is
    // played; drawn at `opacity` when it is set (0 to 1), else at the level's colour.
    struct TouchControls {
        bool shown = true;
        float opacity = -1;
    };

    // `shown` is the frame's active objects in tree order.
    // The images placed in the world, through the main camera (only while there is one).
    void drawWorldImages(const std::vector<Object*>& shown);
    // Every other widget, in screen space.
    void drawScreen(const std::vector<Object*>& shown, TouchControls controls);
    // The outline of the widget that has the keyboard's or controller's focus, if any.
    void drawFocusOutline(const Widget* focused);
    // Frees the texts of widgets not drawn since the last call.
    void endFrame() { dropUndrawnTexts(texts_); }
    // The window pixels a widget covers, and those the letters of a text cover as it was last
    // drawn (nothing, a box of no size, before it has been): how a layout is checked.
    SDL_FRect widgetBox(const Widget& widget) const;
    SDL_FRect inkBox(const Text& text);
    // The characters of a text (in the player's language) that its font does not draw.
    std::string missingGlyphs(const Text& text);
    // What a framed image (Image::edge) holds inside its edge, in window pixels.
    SDL_FRect insideEdge(const Image& image) const;

private:
    // A widget kind's drawing; null for a kind drawn as part of its object (the button).
    using DrawFunction = void (*)(WidgetDrawing&, const Component&);
    struct Drawer {
        bool (*isKindOf)(const Component&);
        DrawFunction draw;
    };
    template <class W, void (WidgetDrawing::*Draw)(const W&)>
    int add();
    template <class W>
    int addDrawnByObject();
    // The drawer of the component's kind (its place in drawers_), or -1 for a component that is
    // no widget.
    int drawerOf(const Component& c);
    int matchDrawer(const Component& c) const;

    void drawObject(const Object& o);
    void drawImage(const Image& image);
    void drawScreenImage(const Image& image);
    void drawText(const Text& text);
    // A text in a pixel font: glyphs cut from a sprite strip, scaled by whole pixels.
    void drawPixelText(const Text& text, const SDL_FRect& box);
    // Its window pixels per font pixel, its first line's top and its line height in `box`.
    struct PixelLines {
        float unit, top, lineHeight;
    };
    PixelLines pixelLines(const std::string& shown, const SpriteRef& strip, const SDL_FRect& box, float fontSize) const;
    // The text in the player's language, kept with its text until either changes.
    const std::string& shownText(const Text& text);
    // Where a text rendered `width` x `height` window pixels is drawn in `box`: centred on it.
    static SDL_FRect centred(const SDL_FRect& box, int width, int height);
    const SpriteRef& pixelFontStrip(const FontRef& font);
    void drawSlider(const Slider& slider);
    void drawJoystick(const Joystick& joystick);
    void drawPlainButton(const Button& button);
    static Vec3 uprightPosition(const Transform& t);

    Painter& painter_;
    std::vector<Drawer> drawers_;
    int imageDrawer_ = -1, buttonDrawer_ = -1;
    // By a kind's index: its drawer, -1 for no widget, kUnmatched until a component of it is seen.
    static constexpr std::int16_t kUnmatched = -2;
    std::vector<std::int16_t> drawerByKind_;
    TouchControls controls_;
    const std::string defaultFont_ = kDefaultFont;
    std::unordered_map<const Text*, TextTexture> texts_;
    // A pixel font's glyph strip, by its font.
    struct PixelFont {
        FontRef font;  // keeps the font, and so its address, alive
        SpriteRef strip;
    };
    std::unordered_map<const Font*, PixelFont> pixelFonts_;
};

}  // namespace dustup

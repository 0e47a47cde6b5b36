/*
 * Draws the widgets of objects through the Painter, and measures them. drawScreen() takes the
 * objects in order, and drawObject() finds each component's drawer by its kind; world-space images
 * are left to drawWorldImages(). Texts go one of two ways: a font whose path ends in ".sprite" is
 * drawn glyph by glyph from a strip, any other is rendered by SDL_ttf into a texture. texts_ keeps
 * the translation and that texture for each Text, so inkBox() can measure a text of the second
 * sort only after drawText() has drawn it.
 */
#include "frontend/WidgetDrawing.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/ui/Widget.h"

namespace dustup {

// ---- the widget kinds ----

WidgetDrawing::WidgetDrawing(Painter& painter) : painter_(painter), drawerByKind_(Kind::all().size(), kUnmatched) {
    // A component is matched against these in this order. A new widget kind adds its drawing here.
    imageDrawer_ = add<Image, &WidgetDrawing::drawScreenImage>();
    add<Text, &WidgetDrawing::drawText>();
    add<Slider, &WidgetDrawing::drawSlider>();
    add<Joystick, &WidgetDrawing::drawJoystick>();
    // Has no draw function of its own: drawObject() recognises the button by this index and draws
    // it at the right moment among the other widgets.
    buttonDrawer_ = addDrawnByObject<Button>();
}

WidgetDrawing::~WidgetDrawing() {
    // The textures belong to the renderer as well, and SDL frees them with it, so this has to run
    // while the renderer still exists.
    for (auto& [text, t] : texts_) SDL_DestroyTexture(t.texture);
}

// The method is a template argument, so the lambdas need no captures. The cast holds because a
// drawer is only called for a component it was matched to. Returns the drawer's index.
template <class W, void (WidgetDrawing::*Draw)(const W&)>
int WidgetDrawing::add() {
    drawers_.push_back({[](const Component& c) { return isA<W>(c); },
                        [](WidgetDrawing& d, const Component& c) { (d.*Draw)(static_cast<const W&>(c)); }});
    return static_cast<int>(drawers_.size()) - 1;
}

template <class W>
int WidgetDrawing::addDrawnByObject() {
    drawers_.push_back({[](const Component& c) { return isA<W>(c); }, nullptr});
    return static_cast<int>(drawers_.size()) - 1;
}

// The first drawer that fits wins, so the order of registration matters when a component fits
// several. A component with nothing to draw gives -1.
int WidgetDrawing::matchDrawer(const Component& c) const {
    for (std::size_t i = 0; i < drawers_.size(); ++i)
        if (drawers_[i].isKindOf(c)) return static_cast<int>(i);
    return -1;
}

int WidgetDrawing::drawerOf(const Component& c) {
    // A component made without a registered kind (a test's own class) is matched each time.
    const Kind* kind = c.kind();
    if (!kind) return matchDrawer(c);
    auto at = static_cast<std::size_t>(kind->index);
    // The table was sized by the kinds known at construction; a kind with a higher index makes it
    // grow.
    if (at >= drawerByKind_.size()) drawerByKind_.resize(at + 1, kUnmatched);
    if (drawerByKind_[at] == kUnmatched) drawerByKind_[at] = static_cast<std::int16_t>(matchDrawer(c));
    return drawerByKind_[at];
}

void WidgetDrawing::drawScreen(const std::vector<Object*>& shown, TouchControls controls) {
    // Kept for drawJoystick(), since a drawer is handed nothing but its component.
    controls_ = controls;
    for (const Object* o : shown) drawObject(*o);
}

void WidgetDrawing::drawObject(const Object& o) {
    // A button is its object's backing: drawn plain under the object's other widgets unless an
    // image shows it, and greyed over them while it cannot be pressed.
    const Button* button = nullptr;
    bool hasImage = false;
    // A first pass that draws nothing: the button's face must lie under widgets that may come
    // before it in the list, and an image anywhere in the list replaces that face.
    for (const auto& c : o.components()) {
        int drawer = drawerOf(*c);
        if (drawer == buttonDrawer_ && c->activeAndEnabled()) button = static_cast<const Button*>(c.get());
        if (drawer == imageDrawer_ && c->activeAndEnabled()) hasImage = true;
    }
    if (button && !hasImage) drawPlainButton(*button);
    for (const auto& c : o.components()) {
        if (!c->activeAndEnabled()) continue;
        int drawer = drawerOf(*c);
        if (drawer >= 0 && drawers_[drawer].draw) drawers_[drawer].draw(*this, *c);
    }
    if (button && !button->interactable)
        painter_.fill(
            painter_.widgetRect(button->transform().position(), button->size, button->transform().lossyScale()),
            {0.1f, 0.1f, 0.1f, 0.5f});
}

// ---- images ----

void WidgetDrawing::drawWorldImages(const std::vector<Object*>& shown) {
    // Compared by exact kind, which the casts to Image below rely on.
    const Kind* imageKind = Kind::of<Image>();
    for (Object* o : shown)
        for (const auto& c : o->components())
            if (c->kind() == imageKind && static_cast<const Image&>(*c).worldSpace && c->activeAndEnabled())
                drawImage(static_cast<const Image&>(*c));
}

void WidgetDrawing::drawScreenImage(const Image& image) {
    // World-space images also match this drawer, and would be drawn twice without the test.
    if (!image.worldSpace) drawImage(image);
}

// The world position of a transform whose parents' turns are taken away: the parent's position
// plus the offset, scaled by the parent's size.
Vec3 WidgetDrawing::uprightPosition(const Transform& t) {
    const Object* parentObject = t.object().parent();
    if (!parentObject) return t.position();
    const Transform& parent = parentObject->transform;
    Vec3 local = t.localPosition(), scale = parent.lossyScale(), at = parent.position();
    // The scale's sign is dropped so that a mirrored parent does not throw the offset to its other
    // side: a local x of 2 under a scale of -1.5 gives +3, not -3.
    return {at.x + local.x * std::fabs(scale.x), at.y + local.y * std::fabs(scale.y), at.z};
}

void WidgetDrawing::drawImage(const Image& image) {
    SDL_FRect r;
    if (image.worldSpace) {
        // Square to the view whatever the object's turn or mirror, and kept upright over its
        // parent: a health bar stays above a body that tips over.
        Vec3 scale = image.transform().lossyScale();
        // World sizes become window pixels here, since the rectangle is built directly and not by
        // widgetRect().
        float ppu = painter_.windowPixelsPerUnit();
        float w = std::fabs(image.size.x * scale.x) * ppu, h = std::fabs(image.size.y * scale.y) * ppu;
        Vec2 c = painter_.worldToWindow(uprightPosition(image.transform()));
        r = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    } else if (image.coverScreen && image.sprite && image.sprite->width > 0 && image.sprite->height > 0) {
        const ViewFit& fit = painter_.fit();
        const auto windowW = static_cast<float>(fit.windowWidth), windowH = static_cast<float>(fit.windowHeight);
        const auto spriteW = static_cast<float>(image.sprite->width),
                   spriteH = static_cast<float>(image.sprite->height);
        // A whole number of window pixels per sprite pixel, so that every pixel of the art is
        // the same square: the least that fills the screen.
        const float s = std::ceil(std::max(windowW / spriteW, windowH / spriteH) - 1e-3f);
        // Centred, so the overhang is shared by both sides: a 320 x 180 sprite in a 1920 x 1200
        // window needs 6.67, takes 7, and is drawn 2240 x 1260 from (-160, -30). The 1e-3 taken
        // off above keeps a ratio a hair over 6 from becoming 7.
        r = {(windowW - spriteW * s) * 0.5f, (windowH - spriteH * s) * 0.5f, spriteW * s, spriteH * s};
    } else {
        r = painter_.widgetRect(image.transform().position(), image.size, image.transform().lossyScale());
    }
    // Laid over the whole window before the image, which therefore stands out against it; it comes
    // before the test of the fill, so even an empty bar has its shade.
    if (image.shade.a > 0 && !image.worldSpace) {
        const ViewFit& fit = painter_.fit();
        painter_.fill({0, 0, static_cast<float>(fit.windowWidth), static_cast<float>(fit.windowHeight)}, image.shade);
    }
    float amount = image.filled ? image.fillAmount : 1.0f;
    if (amount <= 0) return;
    // A frame is for a whole image in a screen box; a partly filled one needs the call that takes
    // an amount.
    if (image.edge > 0 && !image.filled && !image.worldSpace && !image.coverScreen)
        painter_.drawSpriteFramed(image.sprite, r, image.color, image.edge, painter_.edgeUnit(r, image.edge));
    else
        painter_.drawSpriteInRect(image.sprite, r, image.color, amount);
}

// ---- texts ----

namespace {

// The glyphs of a pixel font's strip, left to right, each kPixelGlyphWidth pixels wide
// (spacing included); small letters are drawn as capitals.
constexpr std::u32string_view kPixelGlyphs = U" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:-'&/()+%ÉÈÀÁÍÄÖÜ¡";
constexpr int kPixelGlyphWidth = 6;

// The character of UTF-8 text at `i`, `i` moved past it; U+FFFD for a broken sequence.
char32_t nextCharacter(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    // How many bytes follow the lead byte: 0xC3 gives 1, and a stray continuation byte gives -1.
    const int more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (more < 0) return U'\uFFFD';
    // Keeps the lead's own bits, fewer the longer the sequence. "É" is 0xC3 0x89: 0xC3 & 0x1F is
    // 3, and 3 << 6 | 9 is 0xC9.
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (int k = 0; k < more; ++k, ++i) {
        // `i` stays on the byte that broke the sequence, which is then read as the start of the
        // next character. The lead is already passed, so callers' loops still move on.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    return c;
}

// The place of a character in the strip, small letters as capitals; -1 for one it lacks.
int pixelGlyph(char32_t c) {
    if (c >= U'a' && c <= U'z') c -= 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;  // à to þ: their capitals
    // The string holds one element per character, so the index found is also the glyph's column in
    // the strip.
    std::size_t at = kPixelGlyphs.find(c);
    return at == std::u32string_view::npos ? -1 : static_cast<int>(at);
}

// The characters of one line of UTF-8 text.
std::size_t characters(std::string_view line) {
    // Counts as the drawing loop steps, a broken sequence being one character in both, so that
    // measured and drawn widths agree.
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size(); ++count) nextCharacter(line, i);
    return count;
}

}  // namespace

const SpriteRef& WidgetDrawing::pixelFontStrip(const FontRef& font) {
    auto [at, added] = pixelFonts_.try_emplace(font.get());
    // Asked for once per font: a strip that could not be had is remembered too, and callers must
    // test for it.
    if (added) at->second = {font, painter_.sprite(font->path)};
    return at->second.strip;
}

const std::string& WidgetDrawing::shownText(const Text& text) {
    TextTexture& t = texts_[&text];
    t.used = true;
    const int language = painter_.translator().revision();
    // An unchanged text costs no lookup in the catalogue; a new revision of the translator makes
    // every kept translation stale.
    if (t.text != text.text || t.language != language || t.shown.empty()) {
        t.text = text.text;
        t.language = language;
        t.shown = painter_.translator().translate(text.text);
    }
    return t.shown;
}

WidgetDrawing::PixelLines WidgetDrawing::pixelLines(const std::string& shown, const SpriteRef& strip,
                                                    const SDL_FRect& box, float fontSize) const {
    // Whole window pixels per font pixel, so that every glyph stays crisp.
    float unit = std::max(1.0f, std::round(fontSize * painter_.fit().scale / static_cast<float>(strip->height)));
    // Two font pixels part one line from the next.
    float lineH = (static_cast<float>(strip->height) + 2) * unit;
    int lines = 1 + static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
    return {unit, std::round(box.y + (box.h - lineH * static_cast<float>(lines) + 2 * unit) * 0.5f), lineH};
}

void WidgetDrawing::drawPixelText(const Text& text, const SDL_FRect& box) {
    const SpriteRef& strip = pixelFontStrip(text.font);
    SDL_Texture* t = strip ? painter_.texture(strip) : nullptr;
    if (!t) return;
    const std::string& shown = shownText(text);
    auto [unit, y, lineH] = pixelLines(shown, strip, box, text.fontSize);
    // Set for every text, because all texts of a font share the strip's texture and each leaves
    // its own colour on it.
    SDL_SetTextureColorMod(t, colourByte(text.color.r), colourByte(text.color.g), colourByte(text.color.b));
    SDL_SetTextureAlphaMod(t, colourByte(text.color.a));
    std::size_t start = 0;
    // With "<=" a text ending in a newline still gets its empty last line, as pixelLines() counted
    // it; start then passes the size and the loop ends.
    while (start <= shown.size()) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        const std::string_view line(shown.data() + start, end - start);
        // The spacing after the last glyph is left out, so that the visible letters are centred:
        // three characters at unit 3 are 3 * 6 * 3 - 3 = 51 wide.
        float width = static_cast<float>(characters(line)) * kPixelGlyphWidth * unit - unit;
        float x = std::round(box.x + (box.w - width) * 0.5f);
        for (std::size_t i = 0; i < line.size(); x += kPixelGlyphWidth * unit) {
            const int glyph = std::max(0, pixelGlyph(nextCharacter(line, i)));  // one it lacks: a space
            SDL_Rect src{glyph * kPixelGlyphWidth, 0, kPixelGlyphWidth, strip->height};
            SDL_FRect dst{x, y, kPixelGlyphWidth * unit, static_cast<float>(strip->height) * unit};
            SDL_RenderCopyF(painter_.target(), t, &src, &dst);
        }
        y += lineH;
        start = end + 1;
    }
}

// Shared by drawText() and inkBox(), so that the ink is measured where the text is drawn.
SDL_FRect WidgetDrawing::centred(const SDL_FRect& box, int width, int height) {
    return {box.x + (box.w - static_cast<float>(width)) * 0.5f, box.y + (box.h - static_cast<float>(height)) * 0.5f,
            static_cast<float>(width), static_cast<float>(height)};
}

void WidgetDrawing::drawText(const Text& text) {
    if (text.text.empty()) return;
    SDL_FRect r = painter_.widgetRect(text.transform().position(), text.size, text.transform().lossyScale());
    if (text.font && text.font->path.ends_with(".sprite")) {
        drawPixelText(text, r);
        return;
    }
    // Rendered at its size in window pixels rather than stretched afterwards: a font size of 24 at
    // scale 1.5 is opened at 36.
    int pixelSize = std::max(4, static_cast<int>(std::lround(text.fontSize * painter_.fit().scale)));
    const std::string& fontPath = text.font ? text.font->path : defaultFont_;
    TextTexture& t = texts_[&text];
    t.used = true;
    const int language = painter_.translator().revision();
    // Whatever alters the picture is compared here. Colour is not: the texture is rendered white
    // and tinted as it is drawn, so a fading text is not rendered anew each frame.
    if (!t.texture || t.text != text.text || t.pixelSize != pixelSize || t.font != fontPath || t.language != language) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        // The texture starts out null again, so a font or a rendering that fails is tried again at
        // the next draw.
        t = {text.text, fontPath, pixelSize, nullptr, 0, 0, true, language, painter_.translator().translate(text.text)};
        if (TTF_Font* f = painter_.font(fontPath, pixelSize)) {
            // Lines break at newlines only; a long line runs over its box, centred on it.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.shown.c_str(), SDL_Color{255, 255, 255, 255}, 0);
            if (s) {
                t.texture = SDL_CreateTextureFromSurface(painter_.target(), s);
                t.width = s->w, t.height = s->h;
                // Measured now, while the surface's pixels can still be read.
                t.ink = inkOf(s);
                SDL_FreeSurface(s);
            }
        }
    }
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, colourByte(text.color.r), colourByte(text.color.g), colourByte(text.color.b));
    SDL_SetTextureAlphaMod(t.texture, colourByte(text.color.a));
    SDL_FRect dst = centred(r, t.width, t.height);
    SDL_RenderCopyF(painter_.target(), t.texture, nullptr, &dst);
}

SDL_FRect WidgetDrawing::widgetBox(const Widget& widget) const {
    return painter_.widgetRect(widget.transform().position(), widget.size, widget.transform().lossyScale());
}

// Gives the characters of the translated text that its font cannot show, in order and repeated as
// often as they occur.
std::string WidgetDrawing::missingGlyphs(const Text& text) {
    std::string missing;
    const bool pixel = text.font && text.font->path.ends_with(".sprite");
    // (a font's text keeps its translation with its texture: translated here afresh)
    const std::string shown = pixel ? shownText(text) : painter_.translator().translate(text.text);
    // The window's scale is left out, as the size does not change which characters a font has.
    TTF_Font* font = pixel ? nullptr
                           : painter_.font(text.font ? text.font->path : defaultFont_,
                                           std::max(4, static_cast<int>(std::lround(text.fontSize))));
    for (std::size_t i = 0; i < shown.size();) {
        const std::size_t at = i;
        const char32_t c = nextCharacter(shown, i);
        if (c == U'\n') continue;
        // TTF_GlyphIsProvided takes 16 bits, so a character above U+FFFF counts as missing;
        // without a font every character does.
        const bool drawn =
            pixel ? pixelGlyph(c) >= 0 : font && c <= 0xFFFF && TTF_GlyphIsProvided(font, static_cast<Uint16>(c));
        if (!drawn) missing += shown.substr(at, i - at);
    }
    return missing;
}

SDL_FRect WidgetDrawing::insideEdge(const Image& image) const {
    SDL_FRect r = widgetBox(image);
    if (image.edge <= 0) return r;
    const auto deep = static_cast<float>(image.edge * painter_.edgeUnit(r, image.edge));
    // The sides are rounded before the depth comes off: with x 10.4, width 100.4 and depth 6 they
    // are 10 and 111, which leaves 16 to 105, a width of 89.
    const float left = std::round(r.x) + deep, top = std::round(r.y) + deep;
    return {left, top, std::round(r.x + r.w) - deep - left, std::round(r.y + r.h) - deep - top};
}

SDL_FRect WidgetDrawing::inkBox(const Text& text) {
    SDL_FRect r = widgetBox(text);
    // A point at the middle of the box, since an empty text has no ink.
    if (text.text.empty()) return {r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0, 0};
    if (text.font && text.font->path.ends_with(".sprite")) {
        const SpriteRef& strip = pixelFontStrip(text.font);
        if (!strip) return {r.x, r.y, 0, 0};
        const std::string& shown = shownText(text);
        auto [unit, top, lineH] = pixelLines(shown, strip, r, text.fontSize);
        std::size_t widest = 0, lines = 0;
        for (std::size_t start = 0; start <= shown.size(); ++lines) {
            // The last line has no newline after it: npos is brought down to the text's size.
            std::size_t end = std::min(shown.find('\n', start), shown.size());
            widest = std::max(widest, characters(std::string_view(shown).substr(start, end - start)));
            start = end + 1;
        }
        // The same sums as in drawPixelText(), without the last glyph's spacing and the last
        // line's gap. Spaces count as ink here.
        float width = static_cast<float>(widest) * kPixelGlyphWidth * unit - unit;
        float height = static_cast<float>(lines) * lineH - 2 * unit;
        return {std::round(r.x + (r.w - width) * 0.5f), top, width, height};
    }
    auto drawn = texts_.find(&text);
    // Nothing is rendered for a measurement: a text not drawn yet gives an empty box at its
    // corner.
    if (drawn == texts_.end() || !drawn->second.texture) return {r.x, r.y, 0, 0};
    const TextTexture& t = drawn->second;
    SDL_FRect at = centred(r, t.width, t.height);
    // The ink is kept relative to the texture's corner, so it moves with the place where the
    // texture is drawn.
    return {at.x + static_cast<float>(t.ink.x), at.y + static_cast<float>(t.ink.y), static_cast<float>(t.ink.w),
            static_cast<float>(t.ink.h)};
}

// ---- sliders, the joystick and buttons ----

void WidgetDrawing::drawSlider(const Slider& slider) {
    SDL_FRect r = painter_.widgetRect(slider.transform().position(), slider.size, slider.transform().lossyScale());
    float span = slider.maxValue - slider.minValue;
    // A range of no width shows an empty bar instead of dividing by zero. A value of 5 between -10
    // and 10 fills 15 / 20 = 0.75.
    float amount = span > 0 ? std::clamp((slider.value - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    // Three reference pixels, but never less than one of the window's, so the border survives in a
    // small window.
    float border = std::max(1.0f, 3.0f * painter_.fit().scale);
    painter_.fill(r, {0.13f, 0.09f, 0.07f, 1});
    SDL_FRect inner{r.x + border, r.y + border, r.w - 2 * border, r.h - 2 * border};
    painter_.fill(inner, {0.35f, 0.18f, 0.14f, 1});
    if (amount > 0) painter_.drawSpriteInRect(painter_.stock().barFill, inner, {0.86f, 0.22f, 0.2f, 1}, amount);
}

void WidgetDrawing::drawJoystick(const Joystick& joystick) {
    if (!controls_.shown) return;
    Vec3 centre = joystick.transform().position();
    SDL_FRect base =
        painter_.widgetRect(centre, joystick.size * joystick.touchScale(), joystick.transform().lossyScale());
    const SpriteRef& baseArt = painter_.stock().joystickBase;
    const SpriteRef& handleArt = painter_.stock().joystickHandle;
    Color tint = joystick.color;
    // A negative opacity leaves the joystick's own alpha in force.
    if (controls_.opacity >= 0) tint.a = controls_.opacity;
    painter_.drawSpriteInRect(
        baseArt, base,
        baseArt ? Color{tint.r, tint.g, tint.b, 0.85f * tint.a} : Color{0.2f, 0.15f, 0.1f, 0.6f * tint.a});
    // The handle travels as far as the control lets a finger drag it.
    float reach = 0.5f * std::min(base.w, base.h) * joystick.handleRange;
    // Taken from the shorter side, as the reach is, so the handle stays square and travels equally
    // far both ways.
    float side = std::min(base.w, base.h) * 0.45f;
    float hx = base.x + base.w * 0.5f + joystick.Horizontal() * reach;
    // Subtracted because window y runs down: pushing the stick up must lift the handle.
    float hy = base.y + base.h * 0.5f - joystick.Vertical() * reach;
    painter_.drawSpriteInRect(handleArt, {hx - side * 0.5f, hy - side * 0.5f, side, side},
                              handleArt ? tint : Color{0.9f, 0.8f, 0.6f, 0.9f * tint.a});
}

void WidgetDrawing::drawPlainButton(const Button& button) {
    SDL_FRect r = painter_.widgetRect(button.transform().position(), button.size, button.transform().lossyScale());
    const SpriteRef& art = painter_.stock().button;
    // The art keeps its own colours under white; the brown is for when there is none.
    painter_.drawSpriteInRect(art, r, art ? Color{1, 1, 1, 1} : Color{0.55f, 0.35f, 0.2f, 1});
}

// ---- the focus ----

void WidgetDrawing::drawFocusOutline(const Widget* focused) {
    if (!focused) return;
    painter_.focusRing(
        painter_.widgetRect(focused->transform().position(), focused->size, focused->transform().lossyScale()));
}

}  // namespace dustup

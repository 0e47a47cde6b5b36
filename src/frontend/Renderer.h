#pragma once
// Draws a world with SDL's 2D renderer, in parts and in this order: the world through the main
// camera (sprites, tiles, effects, particles), the images placed in the world, the debug overlay,
// the screen-space widgets, then the services' pages. Works the same on a window and on an
// offscreen surface.
#include <SDL.h>

#include <string>
#include <vector>

#include "frontend/OverlayDrawing.h"
#include "frontend/Painter.h"
#include "frontend/ServicePageDrawing.h"
#include "frontend/ViewFit.h"
#include "frontend/WidgetDrawing.h"
#include "frontend/WorldDrawing.h"

namespace dustup {

class World;
class Object;
class AssetStore;
class ServiceScreens;

// What the window draws of the scene editor: the selection's outline in the world, a line of
// text along the bottom and the field list's lines down the right side, one of them chosen.
struct EditMark {
    bool outlined = false;
    Vec3 centre, halfX, halfY;
    std::string note;
    std::vector<std::string> fieldLines;
    int chosen = -1;
};

class Renderer {
public:
    // `assets` gives the interface's stock art (joystick, buttons, bars); may be null.
    Renderer(SDL_Renderer* target, AssetStore* assets)
        : painter_(target, assets), world_(painter_), overlay_(painter_), widgets_(painter_), pages_(painter_) {}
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
    // The prompt to turn the phone sideways, over everything (the web page, held upright).
    bool turnPrompt = false;
    // The problems of a saved change to the content that did not load (`play --watch`), listed
    // over the top of the game while there are any; may be null.
    const std::vector<std::string>* contentProblems = nullptr;
    const EditMark* editMark = nullptr;  // `dustup edit`; may be null

    // The content was read again: every texture is made anew from it.
    void forgetTextures() { painter_.forgetTextures(); }

    // The player's language (PlayerSettings::language) for the texts drawn from the next frame.
    void useLanguage(const std::string& setting) { painter_.useLanguage(setting); }
    const Translator& translator() const { return painter_.translator(); }
    // The widgets' drawing, to ask where a widget and a text's letters were drawn.
    WidgetDrawing& widgets() { return widgets_; }

private:
    // The objects active in the scene, in tree order: the frame's one walk of the tree.
    void gather(Object& o);

    Painter painter_;  // first made, last gone: the parts draw with it
    WorldDrawing world_;
    OverlayDrawing overlay_;
    WidgetDrawing widgets_;
    ServicePageDrawing pages_;
    std::vector<Object*> shown_;
};

}  // namespace dustup

/*
 * Draws a world into a memory surface through SDL's software renderer and saves pictures as PNG.
 * The constructor builds the surface, the SDL renderer and the Renderer in turn and stops at the
 * first failure, so ok() must hold before draw is called. draw uses the stored fit, so fitScreen
 * goes before it when the scene's scaling should count.
 */
#include "frontend/Screenshot.h"

#include <SDL_image.h>

#include "platform/core/World.h"

namespace dustup {

OffscreenCanvas::OffscreenCanvas(const ViewFit& fit, AssetStore* assets) : fit_(fit) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, fit_.windowWidth, fit_.windowHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    target_ = SDL_CreateSoftwareRenderer(surface_);
    if (!target_) return;
    renderer_ = std::make_unique<Renderer>(target_, assets);
}

OffscreenCanvas::~OffscreenCanvas() {
    // Torn down in reverse order of building, as each layer draws through the next.
    renderer_.reset();
    if (target_) SDL_DestroyRenderer(target_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::fitScreen(World& world) {
    fit_ = ViewFit::forWindow(fit_.windowWidth, fit_.windowHeight, world.screenScaling());
    world.screen() = {fit_.screenWidth, fit_.screenHeight};
}

void OffscreenCanvas::draw(World& world) {
    renderer_->draw(world, fit_);
    SDL_RenderPresent(target_);
}

std::uint32_t OffscreenCanvas::pixel(int x, int y) const {
    // Outside the picture the answer is 0, the same as black.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    // RGBA32 fixes the byte order on every platform: bytes 255, 128, 0 give 0xFF8000.
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

bool OffscreenCanvas::savePng(const std::string& path, std::string& error) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

bool saveRendererPng(SDL_Renderer* target, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
        error = IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace dustup

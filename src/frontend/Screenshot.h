#pragma once
// Headless drawing: a software renderer on a memory surface, no window and no display, whose
// picture can be read back or saved as PNG.
#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/Renderer.h"

namespace dustup {

class World;
class AssetStore;

class OffscreenCanvas {
public:
    // A picture of `width` x `height` window pixels, widgets scaled as in a window of that size.
    OffscreenCanvas(int width, int height, AssetStore* assets)
        : OffscreenCanvas(ViewFit::forWindow(width, height), assets) {}
    OffscreenCanvas(const ViewFit& fit, AssetStore* assets);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const ViewFit& fit() const { return fit_; }
    // As a window of the picture's size does each frame: the fit follows the scene's scaling
    // and the world's screen takes its measure.
    void fitScreen(World& world);
    Renderer& renderer() { return *renderer_; }
    // Draws `world` as it stands now.
    void draw(World& world);
    // The colour at a window pixel (y down), as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const;
    bool savePng(const std::string& path, std::string& error) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* target_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    ViewFit fit_;
};

// A free name for a screenshot taken at `when` (local time) in `folder`:
// "dustup-2027-01-05-14-03-22.png", then "-2", "-3", ... when taken in the same second.
std::filesystem::path newScreenshotPath(const std::filesystem::path& folder, std::time_t when);

// Reads what `target` has drawn (before it is presented) and saves it as PNG.
bool saveRendererPng(SDL_Renderer* target, const std::string& path, std::string& error);

}  // namespace dustup

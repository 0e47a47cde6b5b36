/*
 * Turns drawn frames into PNG files, with or without a window. An OffscreenCanvas draws a world
 * through a software renderer into a surface in memory, whose pixels can then be read or saved; a
 * live renderer's picture is first copied into a surface of its own. Both ways of saving end in
 * writePng, which encodes through a stream that remembers the first failed write, so a truncated
 * picture is reported as an error.
 */
#include "frontend/Screenshot.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/World.h"

namespace dustup {

namespace {

// A file the PNG writer streams into, each write checked to its close: SDL's own file stream
// lets a short write (a full disk, /dev/full, a file size limit) pass unreported.
struct CheckedFile {
    std::FILE* file = nullptr;
    int error = 0;  // the first failure's errno
};

std::size_t writeChecked(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* f = static_cast<CheckedFile*>(rw->hidden.unknown.data1);
    std::size_t done = f->error ? 0 : std::fwrite(data, size, count, f->file);
    // A short write may leave errno at 0, so EIO stands in: a zero here would read as success.
    if (done < count && !f->error) f->error = errno ? errno : EIO;
    return done;
}

Sint64 sizeUnknown(SDL_RWops*) { return -1; }
Sint64 seekNone(SDL_RWops*, Sint64, int) { return -1; }
std::size_t readNone(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
// Frees the stream but leaves the FILE open, so that writePng can flush and close it itself and
// see those results.
int closeNothing(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Writes `surface` as a PNG to `path`; false with the reason when any write or the close fails.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    CheckedFile f{std::fopen(path.c_str(), "wb")};
    if (!f.file) {
        error = std::strerror(errno);
        return false;
    }
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = rw != nullptr;
    if (ok) {
        rw->size = sizeUnknown, rw->seek = seekNone, rw->read = readNone, rw->write = writeChecked;
        rw->close = closeNothing;
        rw->hidden.unknown.data1 = &f;
        // Clears any older errno, which a short write would otherwise report as its own cause.
        errno = 0;
        ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
        if (!ok) error = IMG_GetError();
    }
    // Buffered bytes may reach the disk only now, so a full disk can first show here or in the
    // close.
    if (std::fflush(f.file) != 0 && !f.error) f.error = errno;
    if (std::fclose(f.file) != 0 && !f.error) f.error = errno;
    // The file's own error replaces the encoder's message, being nearer the cause.
    if (f.error) {
        error = std::strerror(f.error);
        ok = false;
    }
    return ok;
}

}  // namespace

OffscreenCanvas::OffscreenCanvas(const ViewFit& fit, AssetStore* assets) : fit_(fit) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, fit_.windowWidth, fit_.windowHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    target_ = SDL_CreateSoftwareRenderer(surface_);
    if (!target_) return;
    renderer_ = std::make_unique<Renderer>(target_, assets);
}

OffscreenCanvas::~OffscreenCanvas() {
    // Taken down in reverse order of making: the Renderer uses target_, and target_ draws into
    // surface_.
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
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    // RGBA32 is R, G, B, A in memory order on any machine, so bytes 12 34 56 FF (hex) give
    // 0x123456; alpha is dropped.
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

bool OffscreenCanvas::savePng(const std::string& path, std::string& error) const {
    return writePng(surface_, path, error);
}

std::filesystem::path newScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "dustup-%Y-%m-%d-%H-%M-%S", &local);
    std::error_code ec;
    std::filesystem::path path = folder / (std::string(stamp) + ".png");
    // With an error code passed, a failed check counts as "does not exist" and ends the loop
    // instead of throwing.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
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
    if (ok) ok = writePng(s, path, error);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace dustup

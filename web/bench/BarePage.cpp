// The bare twin of the page for start-time figures: SDL2 over the same WebGL canvas drawing 250
// textured quads a frame, nothing else. The page (bare.html) notes the time of its first frame
// as the game's page does.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int frame = 0;

void drawFrame() {
    SDL_SetRenderDrawColor(renderer, 40, 32, 24, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 250; ++i) {
        SDL_Rect to{(i * 37 + frame) % 1200, (i * 53) % 680, 32, 32};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
    }
    SDL_RenderPresent(renderer);
    if (frame++ == 0) EM_ASM(window.firstFrameAt = performance.now(););
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1280, 720, 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    std::vector<std::uint32_t> pixels(16 * 16);
    for (int i = 0; i < 256; ++i) pixels[i] = ((i / 16 + i) % 2) ? 0xffd0a040u : 0xff604020u;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 16 * 4);
    emscripten_set_main_loop(drawFrame, 0, 1);
}

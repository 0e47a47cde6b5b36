// The real window under a virtual display: `dustup play` runs 120 frames, saves its last one
// and exits 0.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowSmoke, PlayRuns120FramesUnderXvfbAndExitsCleanly) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window smoke test needs it";
    auto png = std::filesystem::temp_directory_path() / "dustup-window-smoke.png";
    std::filesystem::remove(png);
    // The display stack (D-Bus, the X and GL drivers) keeps allocations until the process ends;
    // in a sanitizer build they are not the game's leaks.
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' ") +
                          DUSTUP_BINARY + " play --frames 120 --screenshot " + png.string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The last frame was drawn: not one flat colour.
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    const auto* px = static_cast<const Uint32*>(s->pixels);
    int differing = 0;
    for (int y = 0; y < s->h; y += 8)
        for (int x = 0; x < s->w; x += 8) differing += px[y * (s->pitch / 4) + x] != px[0] ? 1 : 0;
    SDL_FreeSurface(s);
    EXPECT_GT(differing, 500);
}

TEST(WindowSmoke, WithoutADisplayPlaySaysSoInOneLine) {
    std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + DUSTUP_BINARY + " play --frames 1 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[256];
    while (fgets(buf, sizeof buf, out)) text += buf;
    int status = pclose(out);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("xvfb-run"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

}  // namespace

// The services' pages over the game: the advertisement of the local ads service with its Skip
// control, and the game services' leaderboards page; while either shows, no touch reaches the
// game, and the picture of a scripted run is saved by `dustup shot --scenario`.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "frontend/InputMapper.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/ServiceScreens.h"
#include "platform/data/AssetStore.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// The advertisement's backdrop and the camera's background, as 0xRRGGBB.
constexpr std::uint32_t kAdBackdrop = 0x0F0D14;
constexpr std::uint32_t kSky = 0x2050A0;

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// Asks the service for everything an ad button would, and keeps the answers.
struct AdWatcher : Component, AdsInitializationListener, AdsLoadListener, AdsShowListener {
    bool ready = false, loaded = false;
    int clicks = 0;
    std::optional<ShowCompletionState> ended;
    void onInitializationComplete() override { ready = true; }
    void onInitializationFailed(InitializationError, const std::string&) override {}
    void onAdLoaded(const std::string&) override { loaded = true; }
    void onAdFailedToLoad(const std::string&, LoadError, const std::string&) override {}
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override { ++clicks; }
    void onShowComplete(const std::string&, ShowCompletionState state) override { ended = state; }
    void onShowFailure(const std::string&, ShowError, const std::string&) override {}
};

// Records every touch list a physics step sees.
struct TouchLog : Component {
    int touchesSeen = 0;
    void onStep() override { touchesSeen += world().input().touchCount(); }
};

// A level stand-in drawn at the reference size: a sky-blue camera, a button over the middle of
// the screen, the mapper and the renderer both given the services' pages.
struct Pages : ::testing::Test {
    test::Harness h;
    AssetStore assets{DUSTUP_CONTENT_DIR};
    OffscreenCanvas canvas{1280, 720, &assets};
    std::shared_ptr<LocalAdsService> ads;
    std::unique_ptr<LocalGameServices> games;
    std::unique_ptr<ServiceScreens> screens;
    std::unique_ptr<InputMapper> mapper;
    fs::path dataDir;
    AdWatcher* watcher = nullptr;
    TouchLog* log = nullptr;
    Button* button = nullptr;
    int presses = 0;

    Pages() {
        Camera& cam = h.camera(0, 0, 5);
        cam.backgroundColor = {0x20 / 255.0f, 0x50 / 255.0f, 0xA0 / 255.0f, 1};
        LocalAdsSettings s;
        s.initializationDelay = s.loadDelay = s.showDelay = 0.1f;
        s.watchSeconds = 3;
        ads = std::make_shared<LocalAdsService>(s);
        installAdsService(h.world(), ads);
        std::string tmpl = (fs::temp_directory_path() / "dustup-pages-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dataDir = tmpl;
        LocalGameServices::Options o;
        o.directory = dataDir;
        games = std::make_unique<LocalGameServices>(o);
        screens = std::make_unique<ServiceScreens>(ads.get(), games.get());
        mapper = std::make_unique<InputMapper>(screens.get());
        canvas.renderer().serviceScreens = screens.get();

        Object& w = h.object("Watcher");
        watcher = &w.addComponent<AdWatcher>();
        log = &w.addComponent<TouchLog>();
        Object& b = h.object("PlayButton");
        b.transform.setPosition({640, 360, 0});
        button = &b.addComponent<Button>();
        button->size = {400, 300, 0};
        button->addListener([this] { ++presses; });
        Object& j = h.object("Joystick");
        j.transform.setPosition({170, 170, 0});
        j.addComponent<Joystick>().size = {200, 200, 0};
        h.create(w);
        h.create(b);
        h.create(j);
    }
    ~Pages() override {
        std::error_code ec;
        if (!dataDir.empty()) fs::remove_all(dataDir, ec);
    }
    void send(const SDL_Event& e) { mapper->handle(e, h.world(), canvas.fit()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            mapper->beforeFrame(h.world());
            h.frames(1);
        }
    }
    void tap(int x, int y) {
        send(mouse(SDL_MOUSEBUTTONDOWN, x, y));
        frames(1);
        send(mouse(SDL_MOUSEBUTTONUP, x, y));
        frames(1);
    }
    std::uint32_t drawnAt(int x, int y) {
        canvas.draw(h.world());
        return canvas.pixel(x, y);
    }
    // The centre of a page's control, in window pixels of the reference-sized canvas.
    std::pair<int, int> controlCentre(ServiceScreens::Page page) {
        ScreenBox c = ServiceScreens::control(page, h.world().screen());
        return {static_cast<int>(c.x + c.width / 2), static_cast<int>(720 - (c.y + c.height / 2))};
    }
    void startAd() {
        installedAdsService().initialize("5187341", true, watcher->self<AdWatcher>());
        frames(10);
        ASSERT_TRUE(watcher->ready);
        installedAdsService().load("Rewarded_Android", watcher->self<AdWatcher>());
        frames(10);
        ASSERT_TRUE(watcher->loaded);
        installedAdsService().show("Rewarded_Android", watcher->self<AdWatcher>());
        frames(10);
        ASSERT_TRUE(ads->screen().showing);
    }
};

TEST_F(Pages, TheAdvertisementCoversTheGameUntilSkippedAndReportsSkipped) {
    EXPECT_EQ(drawnAt(5, 5), kSky);
    startAd();
    EXPECT_EQ(screens->page(), ServiceScreens::Page::Advertisement);
    EXPECT_EQ(drawnAt(5, 5), kAdBackdrop);
    EXPECT_EQ(canvas.pixel(5, 715), kAdBackdrop);
    // The card fills the middle and the Skip control its corner, neither in the backdrop's colour.
    EXPECT_NE(canvas.pixel(640, 300), kAdBackdrop);
    auto [skipX, skipY] = controlCentre(ServiceScreens::Page::Advertisement);
    EXPECT_NE(canvas.pixel(skipX - 50, skipY), kAdBackdrop);
    EXPECT_NE(canvas.pixel(skipX - 50, skipY), kSky);

    // A tap on the card is a click on the advertisement, not a press of the button below it.
    tap(640, 300);
    EXPECT_EQ(watcher->clicks, 1);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(watcher->ended);

    tap(skipX, skipY);
    frames(1);
    ASSERT_TRUE(watcher->ended);
    EXPECT_EQ(*watcher->ended, ShowCompletionState::SKIPPED);
    EXPECT_STREQ(nameOf(*watcher->ended), "SKIPPED");
    EXPECT_FALSE(ads->screen().showing);
    EXPECT_EQ(drawnAt(5, 5), kSky);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(log->touchesSeen, 0);

    // With the page gone the game has its touches again.
    tap(640, 360);
    EXPECT_EQ(presses, 1);
}

TEST_F(Pages, AnAdvertisementLeftToPlayEndsCompletedAfterItsWatchTime) {
    startAd();
    frames(static_cast<int>(2.5f / h.world().settings().headlessFrameTime));
    EXPECT_TRUE(ads->screen().showing);
    EXPECT_FALSE(watcher->ended);
    frames(static_cast<int>(1.0f / h.world().settings().headlessFrameTime));
    ASSERT_TRUE(watcher->ended);
    EXPECT_EQ(*watcher->ended, ShowCompletionState::COMPLETED);
    EXPECT_EQ(drawnAt(5, 5), kSky);
}

TEST_F(Pages, NoTouchReachesTheGameWhileTheLeaderboardsShow) {
    games->authenticate(nullptr);
    games->reportScore("dustup_cowboys_down", 12, nullptr);
    games->reportScore("dustup_cowboys_down", 30, nullptr);
    h.world().application().setBackKeyLeaves(true);

    // A finger already down when the page opens is cancelled, and the keys' joystick finger
    // never lands.
    send(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    frames(1);
    int before = log->touchesSeen;
    EXPECT_EQ(before, 1);
    games->showLeaderboardUI();
    send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
    frames(1);
    ASSERT_EQ(h.world().input().touchCount(), 1);
    EXPECT_EQ(h.world().input().touch(0).phase, TouchPhase::Cancelled);
    send(mouse(SDL_MOUSEBUTTONUP, 640, 360));
    frames(2);
    tap(640, 360);
    tap(200, 200);
    EXPECT_EQ(log->touchesSeen, before + 1);  // only the cancelled touch's last listing
    EXPECT_EQ(presses, 0);
    EXPECT_NE(drawnAt(5, 5), kSky);  // dimmed behind the page

    // The back key closes the page instead of leaving the game.
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(games->leaderboardScreen(), nullptr);
    EXPECT_FALSE(h.world().application().quitRequested());

    // Close on the page works too; afterwards the held key drives the joystick finger again.
    games->showLeaderboardUI();
    auto [closeX, closeY] = controlCentre(ServiceScreens::Page::Leaderboards);
    tap(closeX, closeY);
    EXPECT_EQ(games->leaderboardScreen(), nullptr);
    EXPECT_EQ(presses, 0);
    before = log->touchesSeen;
    frames(1);
    EXPECT_GT(log->touchesSeen, before);
}

SDL_Event padDown(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Without a mouse: on each page, at a landscape and a portrait screen, with the keys and with the
// controller, the first press shows the focus on the page's one control and every direction
// keeps it there; a press of the focus then does what a tap on the control does, and a tap
// hides the focus.
TEST_F(Pages, EachPageIsDoneWithKeysAloneOrThePadAlone) {
    using Page = ServiceScreens::Page;
    struct Device {
        const char* name;
        SDL_Event moves[4], press;
    };
    const Device devices[] = {
        {"keys",
         {key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), key(SDL_KEYDOWN, SDL_SCANCODE_D), key(SDL_KEYDOWN, SDL_SCANCODE_UP),
          key(SDL_KEYDOWN, SDL_SCANCODE_S)},
         key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)},
        {"controller",
         {padDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT), padDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
          padDown(SDL_CONTROLLER_BUTTON_DPAD_UP), padDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
         padDown(SDL_CONTROLLER_BUTTON_A)},
    };
    games->authenticate(nullptr);
    for (Screen size : {Screen{1280, 720}, Screen{720, 1280}})
        for (Page page : {Page::Advertisement, Page::Leaderboards, Page::Achievements})
            for (const Device& device : devices) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", page " +
                             std::to_string(static_cast<int>(page)) + ", " + device.name);
                h.world().screen() = size;
                watcher->ended.reset();
                if (page == Page::Advertisement)
                    startAd();
                else if (page == Page::Leaderboards)
                    games->showLeaderboardUI();
                else
                    games->showAchievementsUI();
                ASSERT_EQ(screens->page(), page);
                EXPECT_FALSE(screens->controlFocused()) << "no focus before a key or pad press";
                for (const SDL_Event& move : device.moves) {
                    send(move);
                    EXPECT_TRUE(screens->controlFocused());
                    EXPECT_EQ(screens->page(), page) << "a move only shows the focus";
                }
                send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
                send(mouse(SDL_MOUSEBUTTONUP, 5, 5));
                EXPECT_FALSE(screens->controlFocused()) << "a click hides it";
                send(device.moves[0]);
                send(device.press);
                frames(1);
                EXPECT_EQ(screens->page(), Page::None) << "the control pressed";
                if (page == Page::Advertisement) {
                    ASSERT_TRUE(watcher->ended);
                    EXPECT_EQ(*watcher->ended, ShowCompletionState::SKIPPED);
                }
                EXPECT_EQ(presses, 0) << "nothing under the page pressed";
            }
}

TEST_F(Pages, TheFocusedControlIsOutlined) {
    games->authenticate(nullptr);
    games->showLeaderboardUI();
    auto [closeX, closeY] = controlCentre(ServiceScreens::Page::Leaderboards);
    ScreenBox c = ServiceScreens::control(ServiceScreens::Page::Leaderboards, h.world().screen());
    const int ringX = closeX - static_cast<int>(c.width / 2) - 2;  // just left of the control
    const std::uint32_t plain = drawnAt(ringX, closeY);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
    EXPECT_EQ(drawnAt(ringX, closeY), 0xFFF2A1u) << "the light ring, as around a focused widget";
    EXPECT_NE(plain, 0xFFF2A1u);
}

TEST_F(Pages, TheLeaderboardsPageListsRankScoreAndDate) {
    games->authenticate(nullptr);
    for (int s : {12, 30, 7}) games->reportScore("dustup_cowboys_down", s, nullptr);
    games->showLeaderboardUI();
    ScreenBox card = ServiceScreens::card(ServiceScreens::Page::Leaderboards, h.world().screen());
    canvas.draw(h.world());
    // Three rows of light text on the panel below the heading: count the rows that hold ink.
    auto inkIn = [&](float topY, float bottomY) {
        int ink = 0;
        for (int y = static_cast<int>(720 - topY); y < static_cast<int>(720 - bottomY); ++y)
            for (int x = static_cast<int>(card.x) + 40; x < static_cast<int>(card.x + card.width) - 40; x += 2)
                if (((canvas.pixel(x, y) >> 16) & 0xFF) > 0xE0) ++ink;
        return ink;
    };
    float firstRow = card.y + card.height - 130 - 2 * 38;  // below the heading, the board's name and the column names
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(inkIn(firstRow - 38.0f * static_cast<float>(row), firstRow - 38.0f * static_cast<float>(row + 1)), 20)
            << "row " << row;
    EXPECT_EQ(inkIn(firstRow - 38.0f * 3, firstRow - 38.0f * 4), 0);  // no fourth score
}

// ---- the picture of a scripted run ----

struct Picture {
    int width = 0, height = 0;
    std::set<std::uint32_t> colours;
    std::uint32_t checksum = 0;
};

Picture readPng(const fs::path& file) {
    Picture p;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.width = s->w, p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) {
            p.colours.insert(row[x]);
            p.checksum = p.checksum * 31 + row[x];
        }
    }
    SDL_FreeSurface(s);
    return p;
}

int runShot(const std::string& arguments) {
    std::string command =
        std::string(DUSTUP_BINARY) + " --content " + DUSTUP_CONTENT_DIR + " shot " + arguments + " >/dev/null";
    return std::system(command.c_str());
}

TEST(ScenarioShot, SavesTheLastFrameOfTheRunOrTheFrameAskedFor) {
    fs::path dir = fs::temp_directory_path() / ("dustup-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string scenario = std::string(DUSTUP_TESTS_DIR) + "/scenarios/menu_to_level_one.json";
    ASSERT_EQ(runShot("--scenario " + scenario + " --out " + (dir / "end.png").string()), 0);
    // Level one is drawn in the seventh frame; the run ends back at the menu.
    ASSERT_EQ(runShot("--scenario " + scenario + " --frames 7 --out " + (dir / "level.png").string()), 0);

    Picture end = readPng(dir / "end.png"), level = readPng(dir / "level.png");
    EXPECT_EQ(end.width, 1280);
    EXPECT_EQ(end.height, 720);
    EXPECT_GT(end.colours.size(), 8u);  // not blank: sprites, widgets and text
    EXPECT_GT(level.colours.size(), 8u);
    EXPECT_NE(end.checksum, level.checksum);

    // Scene shots keep their own options; a scenario picks its own character.
    EXPECT_NE(runShot("--scenario " + scenario + " --character 2 --out " + (dir / "x.png").string()), 0);
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

// Every panel of the menu and the levels, drawn on every shape of screen the game is played on:
// the panel on the screen, shading what lies behind it (the menu's logo hidden), its widgets
// inside its frame (the board inside the rope edge) and its buttons clear of each other, the
// letters of each text inside their box and a button's label on the button's face, as the real
// fonts draw them; every title in the pixel font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Screenshot.h"
#include "frontend/ViewFit.h"
#include "game/RoomBanner.h"
#include "interface/UIManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"
#include "world/RoomTitle.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

struct WindowSize {
    int width, height;
};
// From 20:9 phones to 4:3 screens, a phone held upright, and the smallest window.
const WindowSize kWindows[] = {{2400, 1080}, {2340, 1080}, {1920, 1080}, {1280, 800},
                               {1024, 768},  {720, 1280},  {800, 600}};

struct Box {
    float left, top, right, bottom;  // window pixels, y down
    bool overlaps(const Box& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && top < o.bottom - 0.5f && o.top < bottom - 0.5f;
    }
    bool inside(const Box& o) const {
        return left >= o.left - 0.5f && right <= o.right + 0.5f && top >= o.top - 0.5f && bottom <= o.bottom + 0.5f;
    }
    // Less by `x` and `y` on each side.
    Box inset(float x, float y) const { return {left + x, top + y, right - x, bottom - y}; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

Box boxOf(const SDL_FRect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

struct Panel {
    const char* name;
    int scene;
    const char* path;                  // the panel's object; its frame is its image's board
    std::function<void(World&)> open;  // from the scene's start
};

void press(World& world, const char* path) {
    Object* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    o->getComponent<Button>()->press();
}

void show(World& world, const char* path) { world.find(path)->setActive(true); }

const Panel kPanels[] = {
    {"the main menu", 0, "Canvas/MainPanel", [](World&) {}},
    {"the character choice", 0, "Canvas/CharacterPanel", [](World& w) { press(w, "Canvas/MainPanel/PlayButton"); }},
    {"the level choice", 0, "Canvas/LevelPanel",
     [](World& w) {
         press(w, "Canvas/MainPanel/PlayButton");
         press(w, "Canvas/CharacterPanel/LevelButton");
     }},
    {"the menu's settings", 0, "Canvas/SettingsPanel", [](World& w) { press(w, "Canvas/MainPanel/SettingsButton"); }},
    {"the credits", 0, "Canvas/CreditsPanel", [](World& w) { press(w, "Canvas/MainPanel/CreditsButton"); }},
    {"the pause panel", 1, "Canvas/PausePanel", [](World&) { UIManager::instance->PauseGame(); }},
    {"the pause panel's settings", 2, "Canvas/SettingsPanel",
     [](World& w) {
         UIManager::instance->PauseGame();
         press(w, "Canvas/PausePanel/SettingsButton");
     }},
    {"game over in level one", 1, "Canvas/GameOverPanel", [](World& w) { show(w, "Canvas/GameOverPanel"); }},
    {"game over in level three", 3, "Canvas/GameOverPanel", [](World& w) { show(w, "Canvas/GameOverPanel"); }},
    {"level one cleared", 1, "Canvas/ExitPanel", [](World& w) { show(w, "Canvas/ExitPanel"); }},
    {"level two cleared", 2, "Canvas/ExitPanel", [](World& w) { show(w, "Canvas/ExitPanel"); }},
    {"the game won", 3, "Canvas/ExitPanel", [](World& w) { show(w, "Canvas/ExitPanel"); }},
    {"level one's display", 1, "Canvas", [](World& w) { show(w, "Canvas/Shop/OwnedNotice"); }},
    {"level two's display", 2, "Canvas", [](World&) {}},
};

std::unique_ptr<GameSession> openAt(int scene, WindowSize size) {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    EXPECT_TRUE(session);
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-panel-layout";
    fs::create_directories(dir);
    session->keepScoresIn(dir);
    EXPECT_TRUE(session->enterThroughMenu(scene, 1, problems));
    World& world = session->world();
    ViewFit fit = ViewFit::forWindow(size.width, size.height, world.screenScaling());
    world.screen() = {fit.screenWidth, fit.screenHeight};
    session->runFrames(2);
    return session;
}

template <class W>
W* widgetOf(Object& o) {
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<W*>(c.get()); w && w->enabled()) return w;
    return nullptr;
}

// The board a panel's or a button's art frames: inside its edge, drawn in whole pixels.
Box innerBox(WidgetDrawing& drawing, const Image& image) {
    EXPECT_GT(image.edge, 0) << image.object().name << "'s frame is drawn in whole pixels";
    return boxOf(drawing.insideEdge(image));
}

bool isPanelArt(const Image* image, const char* sprite) {
    return image && image->sprite && image->sprite->path.ends_with(sprite);
}

// Every active object of the panel's tree (the panel itself first).
void eachShown(Object& o, const std::function<void(Object&)>& visit) {
    if (!o.activeSelf()) return;
    visit(o);
    for (const auto& child : o.children()) eachShown(*child, visit);
}

// A text's letters in their box, a button's label on the button's face; titles in the pixel font.
void checkText(Object& o, WidgetDrawing& drawing) {
    Text* text = widgetOf<Text>(o);
    if (!text || text->text.empty()) return;
    const Image* plate = widgetOf<Image>(o);
    Box room = isPanelArt(plate, "ui_button.sprite") ? innerBox(drawing, *plate) : boxOf(drawing.widgetBox(*text));
    Box ink = boxOf(drawing.inkBox(*text));
    EXPECT_GT(ink.right - ink.left, 0) << o.name << " \"" << text->text << "\" is drawn";
    EXPECT_TRUE(ink.inside(room)) << o.name << " \"" << text->text << "\" " << ink << " outside " << room;
    if (o.name == "Heading")
        EXPECT_TRUE(text->font && text->font->path.ends_with(".sprite"))
            << "\"" << text->text << "\" in the pixel font";
}

// The panel on the screen shading what is behind it, its widgets in its frame, its buttons and
// sliders clear of each other, each text's letters in their box.
void checkPanel(Object& panel, WidgetDrawing& drawing, const Box& screen) {
    const Image* art = widgetOf<Image>(panel);
    const bool framed = isPanelArt(art, "ui_panel.sprite");
    const Box frame = framed ? innerBox(drawing, *art) : screen;
    if (framed) {
        EXPECT_TRUE(boxOf(drawing.widgetBox(*art)).inside(screen))
            << "the panel " << boxOf(drawing.widgetBox(*art)) << " on the screen " << screen;
        EXPECT_GT(art->shade.a, 0) << "the panel shades what lies behind it";
    }
    std::vector<std::pair<std::string, Box>> pressable;
    eachShown(panel, [&](Object& o) {
        if (&o == &panel) return;
        for (const auto& c : o.components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !w->enabled()) continue;
            Box box = boxOf(drawing.widgetBox(*w));
            EXPECT_TRUE(box.inside(frame)) << o.name << " " << box << " outside the frame " << frame;
            if (dynamic_cast<Button*>(w) || dynamic_cast<Slider*>(w)) pressable.emplace_back(o.name, box);
        }
        checkText(o, drawing);
    });
    for (std::size_t i = 0; i < pressable.size(); ++i)
        for (std::size_t j = i + 1; j < pressable.size(); ++j)
            EXPECT_FALSE(pressable[i].second.overlaps(pressable[j].second))
                << pressable[i].first << " " << pressable[i].second << " over " << pressable[j].first << " "
                << pressable[j].second;
}

// A panel opened from its scene's start on a screen of `size` and drawn in `language`; its
// object is null (with the failure said) when it does not show.
struct DrawnPanel {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<OffscreenCanvas> canvas;
    Object* panel = nullptr;
    Box screen{};
    WidgetDrawing& drawing() { return canvas->renderer().widgets(); }
};

DrawnPanel drawPanel(const Panel& panel, WindowSize size, const char* language) {
    DrawnPanel d;
    d.session = openAt(panel.scene, size);
    if (!d.session) return d;
    World& world = d.session->world();
    panel.open(world);
    d.session->runFrames(2);
    d.canvas = std::make_unique<OffscreenCanvas>(size.width, size.height, &d.session->assets());
    EXPECT_TRUE(d.canvas->ok());
    if (!d.canvas->ok()) return d;
    d.canvas->renderer().useLanguage(language);
    EXPECT_EQ(d.canvas->renderer().translator().language(), language);
    d.canvas->fitScreen(world);
    d.canvas->draw(world);
    d.screen = {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    Object* o = world.find(panel.path);
    EXPECT_TRUE(o && o->activeInScene()) << panel.path << " shows";
    if (o && o->activeInScene()) d.panel = o;
    return d;
}

// Into DUSTUP_PANEL_PICTURES, when it names a folder, to be looked at.
void keepPicture(const DrawnPanel& d, const Panel& panel, const std::string& name) {
    const char* pictures = std::getenv("DUSTUP_PANEL_PICTURES");
    if (!pictures) return;
    std::string error,
        file = name + "-" + fs::path(panel.path).filename().string() + "-" + std::to_string(panel.scene) + ".png";
    EXPECT_TRUE(d.canvas->savePng((fs::path(pictures) / file).string(), error)) << error;
}

}  // namespace

TEST(PanelLayout, EveryPanelsWidgetsAndTextsLieInsideItsFrame) {
    for (const Panel& panel : kPanels)
        for (WindowSize size : kWindows) {
            const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
            SCOPED_TRACE(std::string(panel.name) + " at " + at);
            DrawnPanel d = drawPanel(panel, size, "en");
            ASSERT_TRUE(d.panel);
            checkPanel(*d.panel, d.drawing(), d.screen);
            if (Object* logo = d.session->world().find("Canvas/Title"); logo && d.panel->name != "MainPanel")
                EXPECT_FALSE(logo->activeInScene()) << "the logo hides behind " << panel.path;
            keepPicture(d, panel, at);
        }
}

namespace {

// What every language keeps as it is: the game's and the characters' names.
const std::vector<std::string> kNames = {"DUSTUP", "Good", "Amigo", "Angel Eyes"};

// Each shown text of the panel drawn whole by its font, and written in the language.
void checkLetters(Object& panel, WidgetDrawing& drawing, const Translator& translator) {
    eachShown(panel, [&](Object& o) {
        Text* text = widgetOf<Text>(o);
        if (!text || text->text.empty()) return;
        EXPECT_EQ(drawing.missingGlyphs(*text), "") << o.name << " \"" << text->text << "\": letters its font lacks";
        // A key's row: its action is translated, the key keeps the keyboard's name.
        const std::string written =
            o.name.starts_with("Key") ? text->text.substr(0, text->text.find(": ")) : text->text;
        if (translator.language() != "en" && std::find(kNames.begin(), kNames.end(), written) == kNames.end())
            EXPECT_TRUE(translator.covers(written)) << o.name << " \"" << text->text << "\" has no translation";
    });
}

}  // namespace

TEST(PanelLayout, EveryPanelFitsInEveryLanguageAndItsFontsDrawEveryLetter) {
    for (const char* language : {"en", "es", "de", "fr"})
        for (const Panel& panel : kPanels)
            for (WindowSize size : {WindowSize{1280, 720}, WindowSize{720, 1280}}) {
                const std::string at =
                    std::string(language) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
                SCOPED_TRACE(std::string(panel.name) + " " + at);
                DrawnPanel d = drawPanel(panel, size, language);
                ASSERT_TRUE(d.panel);
                checkPanel(*d.panel, d.drawing(), d.screen);
                checkLetters(*d.panel, d.drawing(), d.canvas->renderer().translator());
                keepPicture(d, panel, at);
            }
}

// The room banner names every room of the three levels in every language, in letters its font has.
TEST(PanelLayout, EveryRoomsNameIsWrittenInEveryLanguage) {
    for (int level = 1; level <= 3; ++level) {
        auto session = openAt(level, {1280, 720});
        ASSERT_TRUE(session);
        World& world = session->world();
        Text& banner = *world.find("RoomBanner")->getComponent<RoomBanner>()->titleText;
        banner.object().setActive(true);
        OffscreenCanvas canvas(1280, 720, &session->assets());
        ASSERT_TRUE(canvas.ok());
        canvas.fitScreen(world);
        for (const char* language : {"es", "de", "fr"}) {
            canvas.renderer().useLanguage(language);
            for (const auto& root : world.roots())
                if (Ref<RoomTitle> room = root->getComponent<RoomTitle>()) {
                    SCOPED_TRACE(room->title + " in " + language);
                    banner.text = room->title;
                    canvas.draw(world);
                    EXPECT_TRUE(canvas.renderer().translator().covers(room->title));
                    EXPECT_EQ(canvas.renderer().widgets().missingGlyphs(banner), "");
                    Box ink = boxOf(canvas.renderer().widgets().inkBox(banner));
                    EXPECT_TRUE(ink.inside(boxOf(canvas.renderer().widgets().widgetBox(banner)))) << ink;
                }
        }
    }
}

// Draws scenes offscreen and reads the picture back: the camera's mapping, sprite order,
// mirroring, colour and alpha, widgets landing where their layout puts them, and buttons as their objects' backing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/Screenshot.h"
#include "interface/SelectCharacter.h"
#include "platform/data/AssetStore.h"
#include "platform/media/Effects.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// A sprite of one flat colour, or with its left half in `left`.
SpriteRef flatSprite(std::uint32_t rgba, int w = 16, int h = 16, std::uint32_t left = 0) {
    auto s = std::make_shared<Sprite>();
    s->path = "test";
    s->width = w, s->height = h;
    s->pixelsPerUnit = 16;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s->rgba.push_back(left && x < w / 2 ? left : rgba);
    return s;
}

// 0xAABBGGRR as the sprite store keeps it.
constexpr std::uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000, kWhite = 0xFFFFFFFF;

struct Scene : ::testing::Test {
    test::Harness h;
    AssetStore assets{DUSTUP_CONTENT_DIR};
    OffscreenCanvas canvas{1280, 720, &assets};

    Scene() {
        Camera& cam = h.camera(0, 0, 5);  // 10 units high: 72 pixels per unit
        cam.backgroundColor = {0, 0, 0, 1};
    }
    SpriteRenderer& sprite(const char* name, Vec3 at, SpriteRef s) {
        Object& o = h.object(name);
        o.transform.setPosition(at);
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = std::move(s);
        h.create(o);
        return r;
    }
    void draw() {
        h.frames(1);  // the visibility pass decides what a camera sees
        canvas.draw(h.world());
    }
    // Window pixel of a world point.
    std::uint32_t at(float wx, float wy) {
        return canvas.pixel(static_cast<int>(640 + wx * 72), static_cast<int>(360 - wy * 72));
    }
};

TEST_F(Scene, SpritesLandThroughTheCameraInSortedOrder) {
    auto& back = sprite("Back", {0, 0, 0}, flatSprite(kRed, 32, 32));
    auto& front = sprite("Front", {0, 0, 0}, flatSprite(kGreen));
    sprite("Aside", {3, 2, 0}, flatSprite(kBlue));
    back.sortingOrder = 5;
    front.sortingLayer = 1;  // a higher layer wins over a higher order
    draw();
    EXPECT_EQ(at(0, 0), 0x00FF00u);
    EXPECT_EQ(at(0.8f, 0.8f), 0xFF0000u);  // the bigger back sprite shows round the front one
    EXPECT_EQ(at(3, 2), 0x0000FFu);
    EXPECT_EQ(at(-4, -4), 0x000000u);

    // Same layer and order: the one created later is drawn on top.
    front.sortingLayer = 0;
    back.sortingOrder = 0;
    draw();
    EXPECT_EQ(at(0, 0), 0x00FF00u);
}

TEST_F(Scene, MirroringColourAndAlpha) {
    // Left half white, right half blue.
    auto& plain = sprite("Plain", {-3, 0, 0}, flatSprite(kBlue, 16, 16, kWhite));
    auto& flipped = sprite("Flipped", {0, 0, 0}, flatSprite(kBlue, 16, 16, kWhite));
    auto& scaled = sprite("Scaled", {3, 0, 0}, flatSprite(kBlue, 16, 16, kWhite));
    flipped.flipX = true;
    scaled.object().transform.setLocalScale({-1, 1, 1});
    plain.color = {1, 0, 0, 1};  // white tinted red, blue tinted to black
    draw();
    EXPECT_EQ(at(-3.25f, 0), 0xFF0000u);
    EXPECT_EQ(at(-2.75f, 0), 0x000000u);
    EXPECT_EQ(at(-0.25f, 0), 0x0000FFu);
    EXPECT_EQ(at(0.25f, 0), 0xFFFFFFu);
    EXPECT_EQ(at(2.75f, 0), 0x0000FFu);
    EXPECT_EQ(at(3.25f, 0), 0xFFFFFFu);

    plain.color = {1, 1, 1, 0.5f};
    draw();
    std::uint32_t half = at(-3.25f, 0);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 3);
}

TEST_F(Scene, AOneShotEffectIsDrawnAsAnObjectOfItsTemplateIs) {
    // A splash turned a quarter and stretched, over a floor, with a red spot of still particles.
    auto t = h.makeTemplate("Splash");
    auto& look = t->root->addComponent<SpriteRenderer>();
    look.sprite = flatSprite(kBlue, 16, 16, kWhite);
    look.sortingOrder = 1;
    t->root->transform.setLocalScale({2, 1, 1});
    auto& ps = test::oneShotParticles(*t->root);
    ps.startSpeed = 0;
    ps.startSize = 0.5f;
    ps.startLifetime = 100;
    ps.startColor = {1, 0, 0, 1};
    ps.emissionRate = 50;  // one a frame
    sprite("Floor", {0, 0, 0}, flatSprite(kGreen, 160, 48));
    playEffect(h.world(), t, {-3, 0, 0}, Quat::aboutZ(90));
    h.world().spawn(t, {3, 0, 0}, Quat::aboutZ(90));
    ASSERT_EQ(h.world().effects().playing().size(), 1u);
    h.frames(2);
    draw();
    EXPECT_EQ(at(-3, 0), 0xFF0000u) << "the particles over the splash";
    EXPECT_EQ(at(-3, -0.6f), 0xFFFFFFu) << "the splash's white left half, turned to the bottom";
    EXPECT_EQ(at(-3, 0.6f), 0x0000FFu);
    EXPECT_EQ(at(-3.7f, 0), 0x00FF00u) << "the floor round it";
    for (float dx = -1.5f; dx <= 1.5f; dx += 0.1f)
        for (float dy = -1.5f; dy <= 1.5f; dy += 0.1f) ASSERT_EQ(at(-3 + dx, dy), at(3 + dx, dy)) << dx << ", " << dy;
}

TEST_F(Scene, RotationTurnsTheSpriteAnticlockwise) {
    // A tall bar, green above and blue below; a quarter turn anticlockwise lays its top to the left.
    auto bar = std::make_shared<Sprite>(*flatSprite(kBlue, 4, 32));
    for (int i = 0; i < 4 * 16; ++i) bar->rgba[static_cast<std::size_t>(i)] = kGreen;
    auto& r = sprite("Bar", {0, 0, 0}, bar);
    r.object().transform.setRotation(Quat::aboutZ(90));
    draw();
    EXPECT_EQ(at(-0.8f, 0), 0x00FF00u);
    EXPECT_EQ(at(0.8f, 0), 0x0000FFu);
    EXPECT_EQ(at(0, 0.8f), 0x000000u);
}

TEST_F(Scene, WidgetsLandWhereTheirLayoutSays) {
    Object& canvasRoot = h.object("Canvas");
    Object& bar = h.object("HealthBar", &canvasRoot);
    bar.transform.setPosition({200, 650, 0});
    auto& image = bar.addComponent<Image>();
    image.size = {200, 40, 0};
    image.color = {0, 1, 0, 1};
    image.filled = true;
    image.setFillAmount(0.5f);
    Object& stick = h.object("Joystick", &canvasRoot);
    stick.transform.setPosition({160, 160, 0});
    stick.addComponent<Joystick>().size = {200, 200, 0};
    Object& label = h.object("Kills", &canvasRoot);
    label.transform.setPosition({900, 650, 0});
    auto& text = label.addComponent<Text>();
    text.text = "Cowboys Down - 0";
    text.size = {300, 50, 0};
    text.fontSize = 32;
    Object& hidden = h.object("Hidden", &canvasRoot);
    hidden.transform.setPosition({640, 360, 0});
    hidden.addComponent<Image>().size = {100, 100, 0};
    hidden.setActive(false);
    h.create(canvasRoot);
    draw();

    // The bar fills its left half only: (100..200, 630..670) in screen pixels, y up.
    EXPECT_EQ(canvas.pixel(150, 720 - 650), 0x00FF00u);
    EXPECT_EQ(canvas.pixel(250, 720 - 650), 0x000000u);
    // The joystick's base and its centred handle are drawn at the layout's spot.
    EXPECT_NE(canvas.pixel(160, 720 - 160), 0x000000u);
    EXPECT_NE(canvas.pixel(160 - 90, 720 - 160), 0x000000u);
    // The text puts light pixels inside its box and none outside it.
    int lit = 0;
    for (int x = 750; x < 1050; ++x)
        for (int y = 720 - 675; y < 720 - 625; ++y) lit += canvas.pixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 200);
    EXPECT_EQ(canvas.pixel(640, 360), 0x000000u);  // a switched-off widget is not drawn
}

// A bar over a body stays above it, level, when the body tips over (a dying enemy).
TEST_F(Scene, AWorldBarStaysUprightAboveATippedBody) {
    Object& body = h.object("Body");
    body.transform.setRotation(Quat::aboutZ(-90));
    Object& bar = h.object("Bar", &body);
    bar.transform.setLocalPosition({0, 2, 0});
    Image& image = bar.addComponent<Image>();
    image.worldSpace = true;
    image.size = {2, 0.5f, 0};
    image.color = {1, 0, 0, 1};
    h.create(body);
    draw();
    EXPECT_EQ(at(0, 2), 0xFF0000u) << "above the body";
    EXPECT_EQ(at(0.9f, 2), 0xFF0000u) << "level: as wide as ever";
    EXPECT_NE(at(2, 0), 0xFF0000u) << "not turned with the body";
}

TEST_F(Scene, ATiledSpriteCoversItsWholeAreaAndCountsAsSeenThere) {
    // One unit-sized tile repeated over 6 x 2 units, its left half red and right half green.
    auto& floor = sprite("Floor", {1, 0, 0}, flatSprite(kGreen, 16, 16, kRed));
    floor.tileSize = {6, 2, 0};
    draw();
    EXPECT_EQ(at(-1.75f, 0.5f), 0xFF0000u);  // first tile, left half
    EXPECT_EQ(at(-1.25f, 0.5f), 0x00FF00u);  // first tile, right half
    EXPECT_EQ(at(3.25f, -0.5f), 0xFF0000u);  // last tile of the bottom row
    EXPECT_EQ(at(3.75f, -0.5f), 0x00FF00u);
    EXPECT_EQ(at(4.25f, 0), 0x000000u);  // nothing beyond the area
    EXPECT_EQ(at(1, 1.25f), 0x000000u);

    // Seen while any part of the area is in view, though the object's own point is not.
    floor.transform().setPosition({9, 0, 0});
    draw();
    EXPECT_TRUE(floor.isVisible());
    EXPECT_EQ(at(6.25f, 0), 0xFF0000u);
}

TEST_F(Scene, AWorldSpaceImageFollowsItsObjectThroughTheCamera) {
    Object& enemy = h.object("Enemy");
    enemy.transform.setPosition({2, 1, 0});
    enemy.transform.setLocalScale({-1, 1, 1});  // mirrored enemies keep an unmirrored bar
    Object& bar = h.object("Bar", &enemy);
    bar.transform.setLocalPosition({0, 1, 0});
    auto& image = bar.addComponent<Image>();
    image.worldSpace = true;
    image.size = {2, 0.5f, 0};
    image.color = {0, 1, 0, 1};
    image.filled = true;
    image.setFillAmount(0.5f);
    h.create(enemy);
    draw();
    // The bar spans x 1..3 at y 2, filled over its left half.
    EXPECT_EQ(at(1.5f, 2), 0x00FF00u);
    EXPECT_EQ(at(2.5f, 2), 0x000000u);
    EXPECT_EQ(at(1.5f, 2.5f), 0x000000u);
}

TEST_F(Scene, TheJoystickHandleFollowsItsAxes) {
    Object& stick = h.object("Joystick");
    stick.transform.setPosition({300, 300, 0});
    auto& j = stick.addComponent<Joystick>();
    j.size = {200, 200, 0};
    h.create(stick);
    j.setAxes(1, 0);
    h.frames(1);
    canvas.draw(h.world());
    std::uint32_t handleRight = canvas.pixel(300 + 95, 720 - 300);
    j.setAxes(0, 0);
    canvas.draw(h.world());
    EXPECT_NE(canvas.pixel(300 + 95, 720 - 300), handleRight);
}

// The frames of a content sprite file, and which of them a drawn unit tile shows.
struct TileFrames {
    std::vector<SpriteRef> frames;
    TileFrames(AssetStore& assets, const std::string& file) {
        std::string error;
        int n = assets.spriteFrameCount(file, error);
        for (int i = 0; i < n; ++i) frames.push_back(assets.sprite(i ? file + ":" + std::to_string(i) : file, error));
    }
    // The frame drawn over the unit square whose top-left corner is world (left, top), or -1.
    template <class At>
    int shownAt(At at, float left, float top) const {
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const Sprite& s = *frames[f];
            bool same = true;
            for (int y = 0; y < s.height && same; ++y)
                for (int x = 0; x < s.width && same; ++x) {
                    std::uint32_t v = s.rgba[static_cast<std::size_t>(y * s.width + x)];
                    std::uint32_t rgb = (v >> 24) == 0 ? 0 : ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
                    same = at(left + (x + 0.5f) / 16, top - (y + 0.5f) / 16) == rgb;
                }
            if (same) return static_cast<int>(f);
        }
        return -1;
    }
};

TEST_F(Scene, AScatteredFloorMixesItsFramesByPlaceTheSameEveryFrame) {
    const std::string file = "sprites/tiles/desert_floor.sprite";
    TileFrames tiles(assets, file);
    ASSERT_GE(tiles.frames.size(), 4u);
    std::string error;
    auto& floor = sprite("Floor", {0, 0, 0}, assets.sprite(file, error));
    floor.tileSize = {14, 7, 0};
    floor.tileLayout = TileLayout::Scatter;
    auto atFn = [this](float x, float y) { return at(x, y); };
    auto pattern = [&] {
        std::vector<int> shown;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 14; ++col) shown.push_back(tiles.shownAt(atFn, -7.0f + col, 3.5f - row));
        return shown;
    };
    draw();
    std::vector<int> first = pattern();
    int plain = static_cast<int>(std::count(first.begin(), first.end(), 0));
    std::set<int> kinds(first.begin(), first.end());
    EXPECT_EQ(kinds.count(-1), 0u) << "a tile shows no frame of the file";
    EXPECT_GT(plain, 98 / 2);  // the plain frame on about three tiles in four
    EXPECT_LT(plain, 98 * 9 / 10);
    EXPECT_GE(kinds.size(), 4u);  // and details from several other frames
    draw();
    EXPECT_EQ(pattern(), first);  // the same picture every frame

    // The choice belongs to the tile's place in the world: a floor moved by whole tiles shows
    // the same frames at the same world places.
    floor.transform().setPosition({-2, 1, 0});
    draw();
    for (int row = 1; row < 6; ++row)
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(tiles.shownAt(atFn, -7.0f + col, 3.5f - row), first[static_cast<std::size_t>(row * 14 + col)]);
}

TEST_F(Scene, AWallRunHasItsEndFramesAtItsEndsAndMiddlesBetween) {
    const std::string across = "sprites/level2/tiles/jail_wall.sprite",
                      side = "sprites/level2/tiles/jail_wall_side.sprite";
    TileFrames acrossTiles(assets, across), sideTiles(assets, side);
    std::string error;
    auto& wall = sprite("Wall", {0, 2, 0}, assets.sprite(across, error));
    wall.tileSize = {8, 1, 0};
    wall.tileLayout = TileLayout::Run;
    auto& post = sprite("Post", {-6, -1, 0}, assets.sprite(side, error));
    post.tileSize = {1, 5, 0};
    post.tileLayout = TileLayout::Run;
    draw();
    auto atFn = [this](float x, float y) { return at(x, y); };
    EXPECT_EQ(acrossTiles.shownAt(atFn, -4, 2.5f), 0);  // left end
    EXPECT_EQ(acrossTiles.shownAt(atFn, 3, 2.5f), 1);   // right end
    for (int col = 1; col < 7; ++col) EXPECT_GE(acrossTiles.shownAt(atFn, -4.0f + col, 2.5f), 2);
    EXPECT_EQ(sideTiles.shownAt(atFn, -6.5f, 1.5f), 0);   // top end
    EXPECT_EQ(sideTiles.shownAt(atFn, -6.5f, -2.5f), 1);  // bottom end
    for (int row = 1; row < 4; ++row) EXPECT_GE(sideTiles.shownAt(atFn, -6.5f, 1.5f - row), 2);
}

TEST_F(Scene, AHitFlashesTheSpriteWhiteUntilItsTimeAndAShakeMovesOnlyTheWorld) {
    auto& body = sprite("Body", {0, 0, 0}, flatSprite(kRed));
    Object& hud = h.object("Hud");
    hud.transform.setPosition({100, 100, 0});
    auto& plate = hud.addComponent<Image>();
    plate.size = {20, 20, 0};
    plate.color = {0, 0, 1, 1};
    h.create(hud);
    body.flashUntil = h.time().preciseClock() + 1;
    draw();
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    h.seconds(1.1f);
    draw();
    EXPECT_EQ(at(0, 0), 0xFF0000u);

    // A strong shake throws the sprite off its place while the widget stays; once over, back.
    Camera& cam = *h.world().mainCamera();
    cam.shakeStrength = 1;
    cam.shakeStart = h.time().preciseClock();
    cam.shakeUntil = cam.shakeStart + 10;
    bool moved = false;
    for (int i = 0; i < 5 && !moved; ++i) {
        draw();
        moved = at(0.4f, 0.4f) != 0xFF0000u || at(-0.4f, -0.4f) != 0xFF0000u;
        EXPECT_EQ(canvas.pixel(100, 720 - 100), 0x0000FFu);
    }
    EXPECT_TRUE(moved);
    cam.shakeUntil = h.time().preciseClock();
    draw();
    EXPECT_EQ(at(0.4f, 0.4f), 0xFF0000u);
    EXPECT_EQ(at(-0.4f, -0.4f), 0xFF0000u);
}

TEST_F(Scene, HeadingsInThePixelFontAreDrawnFromTheGlyphStrip) {
    Object& o = h.object("Heading");
    o.transform.setPosition({640, 360, 0});
    auto& text = o.addComponent<Text>();
    text.size = {600, 80, 0};
    text.fontSize = 64;  // 8 window pixels per font pixel
    text.color = {1, 1, 1, 1};
    std::string error;
    text.font = assets.font("sprites/font_heading.sprite", error);
    ASSERT_TRUE(text.font) << error;
    h.create(o);
    auto litIn = [&](int x0, int x1) {
        int lit = 0;
        for (int y = 300; y < 420; y += 2)
            for (int x = x0; x < x1; x += 2) lit += (canvas.pixel(x, y) >> 16) > 0xC0;  // the glyphs' cream
        return lit;
    };
    text.text = "I";
    draw();
    int narrow = litIn(0, 1280);
    text.text = "W";
    draw();
    int wide = litIn(0, 1280);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);  // the glyphs differ: the strip is cut per character
    text.text = "II";
    draw();
    EXPECT_GT(litIn(0, 640), 0);  // two glyphs, either side of the centre
    EXPECT_GT(litIn(640, 1280), 0);
    text.text = "ii";  // small letters are drawn as capitals
    draw();
    EXPECT_EQ(litIn(0, 640) + litIn(640, 1280), 2 * narrow);
}

// Kinds of their own built on widget kinds, as a game might add.
struct BadgeImage : Image {};
struct BadgeButton : Button {};
DUSTUP_KIND(BadgeImage) {}
DUSTUP_KIND(BadgeButton) {}

// A button is drawn as its object's backing: its plain art unless an image on the object shows
// it, and greyed over everything while it cannot be pressed. A kind built on a widget kind draws
// as that widget.
TEST_F(Scene, ButtonsBackTheirObjectAndKindsBuiltOnWidgetsDrawAsThem) {
    enum Parts { kButton = 1, kImage = 2, kGreyed = 4, kSwitchedOff = 8, kBadgeImage = 16, kBadgeButton = 32 };
    const struct {
        const char* name;
        int parts;
    } cases[] = {
        {"plain", kButton},
        {"greyed", kButton | kGreyed},
        {"image", kImage},
        {"under an image", kButton | kImage},
        {"greyed over an image", kButton | kImage | kGreyed},
        {"switched off", kButton | kSwitchedOff},
        {"badge image", kBadgeImage},
        {"badge button", kBadgeButton},
    };
    Object& canvasRoot = h.object("Canvas");
    float x = 80;
    for (const auto& c : cases) {
        Object& o = h.object(c.name, &canvasRoot);
        o.transform.setPosition({x, 360, 0});
        x += 160;
        if (c.parts & kBadgeButton) o.addComponent<BadgeButton>().size = {140, 100, 0};
        if (c.parts & kButton) {
            auto& button = o.addComponent<Button>();
            button.size = {140, 100, 0};
            button.interactable = !(c.parts & kGreyed);
            if (c.parts & kSwitchedOff) button.setEnabled(false);
        }
        // Half-transparent red: whatever is drawn under it shows through.
        if (c.parts & kImage) o.addComponent<Image>().color = {1, 0, 0, 0.5f};
        if (c.parts & kBadgeImage) o.addComponent<BadgeImage>().color = {1, 0, 0, 0.5f};
        for (const auto& w : o.components()) static_cast<Widget&>(*w).size = {140, 100, 0};
    }
    h.create(canvasRoot);
    draw();
    std::map<std::string, std::uint32_t> seen;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        seen[cases[i].name] = canvas.pixel(80 + 160 * static_cast<int>(i), 360);
    auto darker = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (((a >> shift) & 0xFF) > ((b >> shift) & 0xFF)) return false;
        return a != b;
    };
    EXPECT_NE(seen["plain"], 0x000000u);
    EXPECT_TRUE(darker(seen["greyed"], seen["plain"])) << std::hex << seen["greyed"] << " " << seen["plain"];
    EXPECT_NE(seen["image"], 0x000000u);
    EXPECT_EQ(seen["under an image"], seen["image"]);
    EXPECT_LT(seen["greyed over an image"] >> 16, seen["image"] >> 16);  // less red
    EXPECT_EQ(seen["switched off"], 0x000000u);
    EXPECT_EQ(seen["badge image"], seen["image"]);
    EXPECT_EQ(seen["badge button"], seen["plain"]);
}

TEST(ViewFit, WidgetSpaceScalesUniformlyAndTouchesMapBack) {
    ViewFit same = ViewFit::forWindow(1280, 720);
    EXPECT_FLOAT_EQ(same.scale, 1);
    ViewFit big = ViewFit::forWindow(2560, 1440);
    EXPECT_FLOAT_EQ(big.scale, 2);
    EXPECT_EQ(big.screenWidth, 1280);
    // A square window keeps the whole reference width and grows the screen upward.
    ViewFit square = ViewFit::forWindow(640, 640);
    EXPECT_FLOAT_EQ(square.scale, 0.5f);
    EXPECT_EQ(square.screenWidth, 1280);
    EXPECT_EQ(square.screenHeight, 1280);
    Vec2 s = big.toScreen(200, 1440 - 100);
    EXPECT_FLOAT_EQ(s.x, 100);
    EXPECT_FLOAT_EQ(s.y, 50);
    Vec2 w = big.toWindow(s.x, s.y);
    EXPECT_FLOAT_EQ(w.x, 200);
    EXPECT_FLOAT_EQ(w.y, 1340);
}

}  // namespace

// The game's own scenes, as the menu and level one stand after a few frames.
namespace {

struct GameScenes : ::testing::Test {
    std::vector<LevelProblem> problems;
    std::unique_ptr<GameSession> session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    std::unique_ptr<OffscreenCanvas> canvas;

    void SetUp() override {
        ASSERT_TRUE(session) << (problems.empty() ? "" : problems[0].text());
        canvas = std::make_unique<OffscreenCanvas>(1280, 720, &session->assets());
    }
    std::uint32_t background() {
        Color c = session->world().mainCamera()->backgroundColor;
        auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }
    std::uint32_t atScreen(Vec3 p) { return canvas->pixel(static_cast<int>(p.x), 720 - static_cast<int>(p.y)); }
    int differing() {
        std::uint32_t bg = background();
        int n = 0;
        for (int y = 0; y < 720; y += 4)
            for (int x = 0; x < 1280; x += 4) n += canvas->pixel(x, y) != bg ? 1 : 0;
        return n;
    }
    // Every active widget of `Kind` is drawn at its centre.
    template <class Kind>
    int checkWidgetsDrawn() {
        int checked = 0;
        for (const auto& root : session->world().roots())
            for (const auto& w : root->getComponentsInChildren<Kind>()) {
                if (!w->activeAndEnabled()) continue;
                EXPECT_NE(atScreen(w->transform().position()), background()) << w->object().path();
                ++checked;
            }
        return checked;
    }
};

TEST_F(GameScenes, TheMenuShowsItsButtons) {
    session->start();
    session->runFrames(3);
    canvas->draw(session->world());
    EXPECT_GT(differing(), 2000);
    EXPECT_GE(checkWidgetsDrawn<Button>(), 3);
}

TEST_F(GameScenes, LevelOneShowsTheCharacterAndTheDisplay) {
    session->start();
    session->runFrames(1);
    SelectCharacter::instance->GoodSelected();
    ASSERT_TRUE(session->startScene(1, problems)) << (problems.empty() ? "" : problems[0].text());
    session->runFrames(5);
    canvas->draw(session->world());
    EXPECT_GT(differing(), 2000);
    EXPECT_GE(checkWidgetsDrawn<Joystick>(), 1);
    EXPECT_GE(checkWidgetsDrawn<Button>(), 1);

    // The character stands where the camera puts it.
    World& world = session->world();
    Object* player = nullptr;
    for (const auto& root : world.roots())
        for (const auto& r : root->getComponentsInChildren<SpriteRenderer>())
            if (r->object().compareTag("Player") && r->isVisible()) player = &r->object();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(atScreen(world.mainCamera()->worldToScreen(player->transform.position())), background());

    // The kill counter reads as the display writes it.
    bool counter = false;
    for (const auto& root : world.roots())
        for (const auto& t : root->getComponentsInChildren<Text>()) counter = counter || t->text == "Cowboys Down - 0";
    EXPECT_TRUE(counter);
}

}  // namespace

// A game session drawing into an offscreen picture of one screen shape, its screen fitted to it.
struct ScreenShape {
    int width, height;
};
struct SessionOnScreen {
    explicit SessionOnScreen(ScreenShape shape)
        : session(GameSession::open(DUSTUP_CONTENT_DIR, problems)),
          canvas(shape.width, shape.height, session ? &session->assets() : nullptr) {
        if (ready()) canvas.fitScreen(session->world());
    }
    bool ready() const { return session && canvas.ok(); }

    std::vector<LevelProblem> problems;
    std::unique_ptr<GameSession> session;
    OffscreenCanvas canvas;
};

// A level's display at four screen shapes: each widget inside the picture, the pause button at
// the top right, the shop down the right side between it and the gun button, and the screen
// sized as a window of that size sizes it, by the level's scaling rule.
TEST(GameLayout, TheDisplayFitsEveryScreen) {
    for (ScreenShape size :
         {ScreenShape{2400, 1080}, ScreenShape{1280, 720}, ScreenShape{800, 600}, ScreenShape{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        SessionOnScreen on(size);
        ASSERT_TRUE(on.ready());
        auto& session = on.session;
        World& world = session->world();
        ASSERT_TRUE(session->enterThroughMenu(1, 1, on.problems));
        on.canvas.fitScreen(world);
        session->runFrames(2);
        ViewFit window = ViewFit::forWindow(size.width, size.height, world.screenScaling());
        EXPECT_EQ(world.screen().width, window.screenWidth);
        EXPECT_EQ(world.screen().height, window.screenHeight);

        auto rectOf = [&](const char* path) {
            Object* o = world.find(path);
            EXPECT_TRUE(o) << path;
            Vec3 p = o->transform.position();
            Vec3 s = o->getComponent<Widget>()->size;
            Vec2 lo = window.toWindow(p.x - s.x / 2, p.y + s.y / 2), hi = window.toWindow(p.x + s.x / 2, p.y - s.y / 2);
            return std::pair<Vec2, Vec2>{lo, hi};  // top left, bottom right in picture pixels
        };
        for (const char* path : {"Canvas/PauseButton", "Canvas/HealthBar", "Canvas/KillsText", "Canvas/Joystick",
                                 "Canvas/GoodGunButton", "Canvas/Shop/GunItem", "Canvas/Shop/HealthAdItem"}) {
            auto [lo, hi] = rectOf(path);
            EXPECT_GE(lo.x, 0) << path;
            EXPECT_GE(lo.y, 0) << path;
            EXPECT_LE(hi.x, size.width + 0.5f) << path;
            EXPECT_LE(hi.y, size.height + 0.5f) << path;
            EXPECT_GE(hi.x - lo.x, 40) << path << ": big enough to press";
        }
        auto [pauseLo, pauseHi] = rectOf("Canvas/PauseButton");
        EXPECT_GT(pauseLo.x, size.width * 0.6f) << "at the right";
        EXPECT_LT(pauseHi.y, size.height * 0.15f) << "at the top";
        auto [shopLo, shopHi] = rectOf("Canvas/Shop/GunItem");
        EXPECT_GT(shopLo.x, size.width * 0.75f) << "down the right side";
        EXPECT_GE(shopLo.y, pauseHi.y) << "below the pause button";
        // Nothing of the display covers another.
        auto [stickLo, stickHi] = rectOf("Canvas/Joystick");
        auto [gunLo, gunHi] = rectOf("Canvas/GoodGunButton");
        EXPECT_LE(stickHi.x, shopLo.x) << "joystick clear of the shop";
        auto [lastLo, lastHi] = rectOf("Canvas/Shop/HealthAdItem");
        EXPECT_GE(gunLo.y, lastHi.y) << "gun button below the shop";
    }
}

// The menu's backdrop reaches every edge of every screen shape: no strip of the camera's
// background shows beside or below it.
TEST(GameLayout, TheMenuBackdropCoversEveryScreen) {
    for (ScreenShape size : {ScreenShape{2400, 1080}, ScreenShape{2160, 1080}, ScreenShape{1280, 720},
                             ScreenShape{1024, 768}, ScreenShape{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        SessionOnScreen on(size);
        ASSERT_TRUE(on.ready());
        auto& session = on.session;
        OffscreenCanvas& canvas = on.canvas;
        World& world = session->world();
        session->start();
        session->runFrames(2);
        canvas.draw(world);
        Color c = world.mainCamera()->backgroundColor;
        auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        const std::uint32_t background = (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        const int right = size.width - 1, bottom = size.height - 1;
        for (auto [x, y] : {std::pair{0, 0},
                            {right, 0},
                            {0, bottom},
                            {right, bottom},
                            {right, bottom / 2},
                            {0, bottom / 2},
                            {right / 2, 0},
                            {right / 2, bottom}})
            EXPECT_NE(canvas.pixel(x, y), background) << "at " << x << ", " << y;
    }
}

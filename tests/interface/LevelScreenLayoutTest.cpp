// The levels' screen on every shape of screen the game is played on: each room whole inside the
// camera's view, and the display (health, coins, kills, the gun, joystick, gun buttons, shop,
// pause, the room banner) beside the room's floor, never over it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/ViewFit.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"
#include "world/Rooms.h"

using namespace dustup;

namespace {

struct WindowSize {
    int width, height;
};
// From 20:9 phones to 4:3 tablets, and a phone held upright.
const WindowSize kWindows[] = {{2400, 1080}, {2340, 1080}, {1920, 1080}, {1280, 800}, {1024, 768}, {720, 1280}};

struct Box {
    float left, bottom, right, top;
    // Overlapping by more than half a pixel.
    bool overlaps(const Box& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && bottom < o.top - 0.5f && o.bottom < top - 0.5f;
    }
    bool inside(const Box& o) const {
        return left >= o.left - 0.5f && right <= o.right + 0.5f && bottom >= o.bottom - 0.5f && top <= o.top + 0.5f;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

Box around(Vec3 centre, Vec3 size) {
    return {centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2};
}

Box joined(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

// The level entered through the menu as a player would, on a window of `size`.
std::unique_ptr<GameSession> levelOn(int level, WindowSize size) {
    ScreenScaling scaling;
    scaling.matchWidthOrHeight = 0.25f;  // the game's canvases
    ViewFit fit = ViewFit::forWindow(size.width, size.height, scaling);
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems, [&](Settings& s) {
        s.world.screen = {fit.screenWidth, fit.screenHeight};
    });
    if (!session || !session->enterThroughMenu(level, 1, problems)) return nullptr;
    session->runFrames(2);
    return session;
}

// The panels that cover the game on purpose while they show.
const std::set<std::string> kPanels = {"PausePanel", "SettingsPanel", "GameOverPanel", "ExitPanel"};

// Every widget of the display, the ones shown only at times (the other characters' gun
// buttons, the shop's notice) switched on so that they are placed.
std::vector<std::pair<std::string, Box>> displayBoxes(GameSession& session) {
    World& world = session.world();
    std::vector<Object*> tops{world.find("RoomBanner")};
    for (const auto& child : world.find("Canvas")->children())
        if (!kPanels.contains(child->name)) tops.push_back(child.get());
    for (Object* o : tops) o->setActive(true);
    session.runFrames(1);
    std::vector<std::pair<std::string, Box>> boxes;
    for (Object* top : tops) {
        std::vector<Object*> tree{top};
        while (!tree.empty()) {
            Object* o = tree.back();
            tree.pop_back();
            for (const auto& child : o->children()) tree.push_back(child.get());
            for (const auto& c : o->components())
                if (auto* w = dynamic_cast<Widget*>(c.get())) {
                    Vec3 size = w->size;
                    if (auto* stick = dynamic_cast<Joystick*>(w)) size = size * stick->touchScale();
                    boxes.emplace_back(o->name, around(o->transform.position(), size));
                }
        }
    }
    return boxes;
}

struct RoomOnScreen {
    std::string name;
    Box floor, walls;
};

// Each room (corridors too) as the camera shows it once it has come to rest on the room.
std::vector<RoomOnScreen> roomsOnScreen(World& world) {
    Camera& camera = *world.mainCamera();
    std::vector<RoomOnScreen> rooms;
    for (const auto& root : world.roots()) {
        if (!root->getComponent<Rooms>()) continue;
        Vec3 at = root->transform.position();
        camera.transform().setPosition({at.x, at.y, camera.transform().position().z});
        auto toScreen = [&](Box b) {
            Vec3 lo = camera.worldToScreen({b.left, b.bottom, 0}), hi = camera.worldToScreen({b.right, b.top, 0});
            return Box{lo.x, lo.y, hi.x, hi.y};
        };
        RoomOnScreen room{root->name, {}, {}};
        bool anyWall = false;
        for (const auto& part : root->children()) {
            if (part->name == "Floor")
                room.floor =
                    toScreen(around(part->transform.position(), part->getComponent<SpriteRenderer>()->tileSize));
            if (!part->compareTag("Wall") || part->name.starts_with("Door")) continue;
            Box wall = toScreen(around(part->transform.position(), part->getComponent<BoxCollider>()->size));
            room.walls = anyWall ? joined(room.walls, wall) : wall;
            anyWall = true;
        }
        rooms.push_back(room);
    }
    return rooms;
}

TEST(LevelScreenLayout, EveryRoomIsWholeOnScreenAndTheDisplayKeepsOffItsFloor) {
    for (int level = 1; level <= 3; ++level)
        for (WindowSize size : kWindows) {
            SCOPED_TRACE(testing::Message() << "level " << level << " at " << size.width << "x" << size.height);
            auto session = levelOn(level, size);
            ASSERT_TRUE(session);
            const Screen& screen = session->world().screen();
            const Box whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
            const auto display = displayBoxes(*session);
            ASSERT_GT(display.size(), 10u) << "the display's widgets are found";
            const auto rooms = roomsOnScreen(session->world());
            ASSERT_GE(rooms.size(), 7u);
            for (const RoomOnScreen& room : rooms) {
                EXPECT_TRUE(room.walls.inside(whole)) << room.name << "'s walls " << room.walls << " on " << whole;
                for (const auto& [name, box] : display)
                    EXPECT_FALSE(box.overlaps(room.floor))
                        << name << " " << box << " over " << room.name << "'s floor " << room.floor;
            }
        }
}

}  // namespace

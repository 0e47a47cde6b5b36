// The dependency rule of src/: every quoted include of every file is checked against the folders
// its own folder may use. The runtime's layers (src/platform) form a strict order with siblings:
//
//   base < core < physics, media, services;  media < ui;  all of them < data
//
// The game (player, game, enemies, world, bosses, services) uses the runtime and itself, except
// that player includes none of enemies, world and bosses (it reaches them through the registries
// of game); then session < frontend < tools < app, each using everything before it. A file may
// always include its own folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Room {
    std::string folder;             // under src/
    std::vector<std::string> uses;  // folders it may include besides its own; only earlier rooms
};

const std::vector<std::string> kGame = {"player", "game", "enemies", "world", "bosses", "services"};

// Game folders that one game folder may not include: the character reaches what it harms
// through game/DamageIntake.h.
bool keptApart(const std::string& folder, const std::string& other) {
    return folder == "player" && (other == "enemies" || other == "world" || other == "bosses");
}

std::vector<Room> rooms() {
    std::vector<Room> r = {
        {"platform/base", {}},
        {"platform/core", {"platform/base"}},
        {"platform/physics", {"platform/base", "platform/core"}},
        {"platform/media", {"platform/base", "platform/core"}},
        {"platform/ui", {"platform/base", "platform/core", "platform/media"}},
        {"platform/services", {"platform/base", "platform/core"}},
        {"platform/data", {"platform/base", "platform/core", "platform/physics", "platform/media", "platform/ui",
                           "platform/services"}},
    };
    std::vector<std::string> below;
    for (const Room& room : r) below.push_back(room.folder);
    // The game's folders use one another, but for those kept apart: together they are one room
    // above the runtime.
    for (const std::string& g : kGame) {
        Room room{g, below};
        for (const std::string& other : kGame)
            if (other != g && !keptApart(g, other)) room.uses.push_back(other);
        r.push_back(room);
    }
    below.insert(below.end(), kGame.begin(), kGame.end());
    for (const char* top : {"session", "frontend", "tools", "app"}) {
        r.push_back({top, below});
        below.push_back(top);
    }
    return r;
}

const Room* roomOf(const std::vector<Room>& all, const std::string& folder) {
    for (const Room& r : all)
        if (r.folder == folder) return &r;
    return nullptr;
}

// The room a path under src/ lies in ("platform/core" for "platform/core/World.h"), or "".
std::string folderOf(const std::string& path) {
    auto first = path.find('/');
    if (first == std::string::npos) return "";
    if (path.compare(0, first, "platform") != 0) return path.substr(0, first);
    auto second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

// The problems of one file's includes, as "file:line: ..." lines; `file` is its path under src/.
std::vector<std::string> includeProblems(const std::vector<Room>& all, const std::string& file, std::istream& text) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> problems;
    const Room* own = roomOf(all, folderOf(file));
    if (!own) return {file + ": lies in no folder of the dependency rule"};
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        if (target.find('/') == std::string::npos) continue;  // beside the file itself
        const std::string folder = folderOf(target);
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (!roomOf(all, folder))
            problems.push_back(where + "includes \"" + target + "\", which lies in no folder of src/");
        else if (folder != own->folder &&
                 std::find(own->uses.begin(), own->uses.end(), folder) == own->uses.end())
            problems.push_back(where + own->folder + " may not include \"" + target + "\" (" + folder + ")");
    }
    return problems;
}

std::vector<std::string> problemsOf(const std::string& file, const std::string& text) {
    std::istringstream in(text);
    return includeProblems(rooms(), file, in);
}

TEST(Layering, EveryRoomUsesOnlyRoomsListedBeforeIt) {
    std::vector<std::string> seen;
    for (const Room& r : rooms()) {
        for (const std::string& used : r.uses) {
            bool earlier = std::find(seen.begin(), seen.end(), used) != seen.end();
            bool gameSibling = std::find(kGame.begin(), kGame.end(), r.folder) != kGame.end() &&
                               std::find(kGame.begin(), kGame.end(), used) != kGame.end();
            EXPECT_TRUE(earlier || gameSibling) << r.folder << " uses " << used << ", listed after it";
        }
        seen.push_back(r.folder);
    }
}

TEST(Layering, TheCheckNamesTheFileLineAndInclude) {
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"platform/core/World.cpp", "#include \"platform/core/World.h\"\n\n#include \"platform/physics/Physics.h\"\n",
         {"platform/core/World.cpp:3: platform/core may not include \"platform/physics/Physics.h\" (platform/physics)"}},
        {"platform/media/Animator.cpp", "#include \"platform/ui/Widget.h\"\n",
         {"platform/media/Animator.cpp:1: platform/media may not include \"platform/ui/Widget.h\" (platform/ui)"}},
        {"platform/services/AdsService.h", "  #  include \"services/AdManager.h\"\n",
         {"platform/services/AdsService.h:1: platform/services may not include \"services/AdManager.h\" (services)"}},
        {"enemies/Spider.cpp", "#include \"session/GameSession.h\"\n",
         {"enemies/Spider.cpp:1: enemies may not include \"session/GameSession.h\" (session)"}},
        {"frontend/Window.cpp", "#include \"tools/Scenario.h\"\n",
         {"frontend/Window.cpp:1: frontend may not include \"tools/Scenario.h\" (tools)"}},
        {"player/BulletMove.cpp", "#include \"game/DamageIntake.h\"\n#include \"enemies/Spider.h\"\n",
         {"player/BulletMove.cpp:2: player may not include \"enemies/Spider.h\" (enemies)"}},
        {"player/PlayerMove.h", "#include \"bosses/BossController.h\"\n",
         {"player/PlayerMove.h:1: player may not include \"bosses/BossController.h\" (bosses)"}},
        {"player/PlayerHealth.cpp", "#include \"world/Mud.h\"\n",
         {"player/PlayerHealth.cpp:1: player may not include \"world/Mud.h\" (world)"}},
        {"tools/Check.cpp", "#include \"box2d/box2d.h\"\n",
         {"tools/Check.cpp:1: includes \"box2d/box2d.h\", which lies in no folder of src/"}},
        // Allowed: own folder, earlier rooms, the game's folders among themselves (but for those
        // kept apart), system headers.
        {"platform/ui/Camera.cpp", "#include \"platform/media/SpriteRenderer.h\"\n#include <vector>\n", {}},
        {"platform/data/Copy.cpp", "#include \"platform/ui/Widget.h\"\n#include \"Local.h\"\n", {}},
        {"player/PlayerMove.cpp", "#include \"game/Singleton.h\"\n#include \"platform/core/World.h\"\n", {}},
        {"enemies/Spider.cpp", "#include \"player/PlayerMove.h\"\n#include \"bosses/BossController.h\"\n", {}},
        {"world/ExplosionHurt.cpp", "#include \"player/PlayerHealth.h\"\n#include \"enemies/EnemyMove.h\"\n", {}},
        {"app/main.cpp", "#include \"tools/ShotCommand.h\"\n#include \"session/GameSession.h\"\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(problemsOf(c.file, c.text), c.expected) << c.file;
    // A file outside the rooms has no rule to keep, which is itself a fault.
    EXPECT_EQ(problemsOf("platform/Loose.h", ""),
              std::vector<std::string>{"platform/Loose.h: lies in no folder of the dependency rule"});
}

TEST(Layering, EverySourceFileKeepsTheDependencyRule) {
    const fs::path src = fs::path(DUSTUP_TESTS_DIR).parent_path() / "src";
    const std::vector<Room> all = rooms();
    std::vector<std::string> problems;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        for (std::string& p : includeProblems(all, fs::relative(entry.path(), src).generic_string(), in))
            problems.push_back(std::move(p));
    }
    ASSERT_GT(files, 100) << "no sources found under " << src;
    std::string report;
    for (const std::string& p : problems) report += "\n  src/" + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " includes break the dependency rule:" << report;
}

}  // namespace

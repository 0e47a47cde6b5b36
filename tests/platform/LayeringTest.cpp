// The dependency rule of src/: every quoted include of every file is checked against the folders
// its own folder may use. The runtime's layers (src/platform) form a strict order with siblings:
//
//   base < core < physics, media, services;  media < ui;  all of them < data
//
// The game's folders are in a strict order above the runtime, each using the runtime and the
// folders before it, so no two of them include each other in a circle:
//
//   game < player < world < enemies < bosses < shop < online < interface
//
// (the order src/GameFolders.cmake names for the builds); then session < frontend < tools < app,
// each using everything before it; server uses the session and what it uses, and no folder uses
// server. A file may always include its own folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Room {
    std::string folder;             // under src/
    std::vector<std::string> uses;  // folders it may include besides its own; only earlier rooms
};

const std::vector<std::string> kGame = {"game", "player", "world", "enemies", "bosses", "shop", "online", "interface"};

std::vector<Room> rooms() {
    std::vector<Room> r = {
        {"platform/base", {}},
        {"platform/core", {"platform/base"}},
        {"platform/physics", {"platform/base", "platform/core"}},
        {"platform/media", {"platform/base", "platform/core"}},
        {"platform/ui", {"platform/base", "platform/core", "platform/media"}},
        {"platform/services", {"platform/base", "platform/core"}},
        {"platform/data",
         {"platform/base", "platform/core", "platform/physics", "platform/media", "platform/ui", "platform/services"}},
    };
    std::vector<std::string> below;
    for (const Room& room : r) below.push_back(room.folder);
    for (const std::string& g : kGame) {
        r.push_back({g, below});
        below.push_back(g);
    }
    std::vector<std::string> throughSession;
    for (const char* top : {"session", "frontend", "tools", "app"}) {
        r.push_back({top, below});
        below.push_back(top);
        if (below.back() == "session") throughSession = below;
    }
    // The services server plays replays with the session's code; nothing includes it.
    r.push_back({"server", throughSession});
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
        else if (folder != own->folder && std::find(own->uses.begin(), own->uses.end(), folder) == own->uses.end())
            problems.push_back(where + own->folder + " may not include \"" + target + "\" (" + folder + ")");
    }
    return problems;
}

using Graph = std::map<std::string, std::set<std::string>>;  // folder -> the folders it includes

bool isGameFolder(const std::string& folder) { return std::find(kGame.begin(), kGame.end(), folder) != kGame.end(); }

// The game folders that the file `file` (its path under src/) includes, added to `graph`.
void addGameIncludes(Graph& graph, const std::string& file, std::istream& text) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    const std::string own = folderOf(file);
    if (!isGameFolder(own)) return;
    std::string line;
    while (std::getline(text, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string folder = folderOf(m[1]);
        if (folder != own && isGameFolder(folder)) graph[own].insert(folder);
    }
}

// A circle of includes in `graph`, as "a -> b -> a", or "" when there is none.
std::string circleIn(const Graph& graph) {
    std::map<std::string, int> state;  // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    std::string found;
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        auto next = graph.find(folder);
        if (next != graph.end())
            for (const std::string& to : next->second) {
                if (!found.empty()) break;
                if (state[to] == 1) {
                    for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it)
                        found += *it + " -> ";
                    found += to;
                } else if (state[to] == 0) {
                    walk(to);
                }
            }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, uses] : graph)
        if (found.empty() && state[folder] == 0) walk(folder);
    return found;
}

std::vector<std::string> problemsOf(const std::string& file, const std::string& text) {
    std::istringstream in(text);
    return includeProblems(rooms(), file, in);
}

TEST(Layering, EveryRoomUsesOnlyRoomsListedBeforeIt) {
    std::vector<std::string> seen;
    for (const Room& r : rooms()) {
        for (const std::string& used : r.uses)
            EXPECT_TRUE(std::find(seen.begin(), seen.end(), used) != seen.end())
                << r.folder << " uses " << used << ", listed after it";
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
        {"platform/core/World.cpp",
         "#include \"platform/core/World.h\"\n\n#include \"platform/physics/Physics.h\"\n",
         {"platform/core/World.cpp:3: platform/core may not include \"platform/physics/Physics.h\" "
          "(platform/physics)"}},
        {"platform/media/Animator.cpp",
         "#include \"platform/ui/Widget.h\"\n",
         {"platform/media/Animator.cpp:1: platform/media may not include \"platform/ui/Widget.h\" (platform/ui)"}},
        {"platform/services/AdsService.h",
         "  #  include \"online/AdManager.h\"\n",
         {"platform/services/AdsService.h:1: platform/services may not include \"online/AdManager.h\" (online)"}},
        {"enemies/Spider.cpp",
         "#include \"session/GameSession.h\"\n",
         {"enemies/Spider.cpp:1: enemies may not include \"session/GameSession.h\" (session)"}},
        {"frontend/Window.cpp",
         "#include \"tools/Scenario.h\"\n",
         {"frontend/Window.cpp:1: frontend may not include \"tools/Scenario.h\" (tools)"}},
        {"player/BulletMove.cpp",
         "#include \"game/DamageIntake.h\"\n#include \"enemies/Spider.h\"\n",
         {"player/BulletMove.cpp:2: player may not include \"enemies/Spider.h\" (enemies)"}},
        {"player/PlayerMove.h",
         "#include \"bosses/BossController.h\"\n",
         {"player/PlayerMove.h:1: player may not include \"bosses/BossController.h\" (bosses)"}},
        {"player/PlayerHealth.cpp",
         "#include \"world/Mud.h\"\n",
         {"player/PlayerHealth.cpp:1: player may not include \"world/Mud.h\" (world)"}},
        {"game/AudioManager.cpp",
         "#include \"player/PlayerMove.h\"\n",
         {"game/AudioManager.cpp:1: game may not include \"player/PlayerMove.h\" (player)"}},
        {"world/ExplosionHurt.cpp",
         "#include \"enemies/EnemyMove.h\"\n",
         {"world/ExplosionHurt.cpp:1: world may not include \"enemies/EnemyMove.h\" (enemies)"}},
        {"enemies/Spider.cpp",
         "#include \"bosses/BossController.h\"\n",
         {"enemies/Spider.cpp:1: enemies may not include \"bosses/BossController.h\" (bosses)"}},
        {"shop/ShopBuyGun.cpp",
         "#include \"online/AdManager.h\"\n",
         {"shop/ShopBuyGun.cpp:1: shop may not include \"online/AdManager.h\" (online)"}},
        {"online/RewardedAdButton.cpp",
         "#include \"interface/UIManager.h\"\n",
         {"online/RewardedAdButton.cpp:1: online may not include \"interface/UIManager.h\" (interface)"}},
        {"tools/Check.cpp",
         "#include \"box2d/box2d.h\"\n",
         {"tools/Check.cpp:1: includes \"box2d/box2d.h\", which lies in no folder of src/"}},
        // Allowed: own folder, earlier rooms, system headers.
        {"platform/ui/Camera.cpp", "#include \"platform/media/SpriteRenderer.h\"\n#include <vector>\n", {}},
        {"platform/data/Copy.cpp", "#include \"platform/ui/Widget.h\"\n#include \"Local.h\"\n", {}},
        {"player/PlayerMove.cpp", "#include \"game/AudioManager.h\"\n#include \"platform/core/World.h\"\n", {}},
        {"bosses/BossCrocodile.h", "#include \"enemies/Enemy.h\"\n#include \"world/Mud.h\"\n", {}},
        {"interface/UIManager.cpp", "#include \"online/PlayGames.h\"\n#include \"shop/ShopBuyGun.h\"\n", {}},
        {"app/main.cpp", "#include \"tools/ShotCommand.h\"\n#include \"session/GameSession.h\"\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(problemsOf(c.file, c.text), c.expected) << c.file;
    // A file outside the rooms has no rule to keep, which is itself a fault.
    EXPECT_EQ(problemsOf("platform/Loose.h", ""),
              std::vector<std::string>{"platform/Loose.h: lies in no folder of the dependency rule"});
}

TEST(Layering, ACircleOfIncludesBetweenGameFoldersIsNamed) {
    struct Case {
        Graph graph;
        std::string circle;
    };
    const Case cases[] = {
        {{{"player", {"game"}}, {"world", {"player", "game"}}}, ""},
        {{{"player", {"game"}}, {"game", {"player"}}}, "game -> player -> game"},
        {{{"shop", {"online"}}, {"online", {"interface"}}, {"interface", {"shop"}}},
         "interface -> shop -> online -> interface"},
    };
    for (const Case& c : cases) EXPECT_EQ(circleIn(c.graph), c.circle);
    Graph fromText;
    std::istringstream bullet("#include \"enemies/Spider.h\"\n"), spider("#include \"player/BulletMove.h\"\n");
    addGameIncludes(fromText, "player/BulletMove.cpp", bullet);
    addGameIncludes(fromText, "enemies/Spider.cpp", spider);
    EXPECT_EQ(circleIn(fromText), "enemies -> player -> enemies");
}

// The builds and this test name the game's folders in the same order.
TEST(Layering, TheBuildsNameTheGameFoldersInThisOrder) {
    std::ifstream in(fs::path(DUSTUP_TESTS_DIR).parent_path() / "src" / "GameFolders.cmake");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(set\(DUSTUP_GAME_FOLDERS ([a-z ]+)\))")));
    std::istringstream names(m[1].str());
    std::vector<std::string> listed{std::istream_iterator<std::string>(names), {}};
    EXPECT_EQ(listed, kGame);
}

TEST(Layering, EverySourceFileKeepsTheDependencyRule) {
    const fs::path src = fs::path(DUSTUP_TESTS_DIR).parent_path() / "src";
    const std::vector<Room> all = rooms();
    std::vector<std::string> problems;
    Graph gameIncludes;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        for (std::string& p : includeProblems(all, file, in)) problems.push_back(std::move(p));
        std::ifstream again(entry.path());
        addGameIncludes(gameIncludes, file, again);
    }
    EXPECT_EQ(circleIn(gameIncludes), "") << "the game's folders include each other in a circle";
    ASSERT_GT(files, 100) << "no sources found under " << src;
    std::string report;
    for (const std::string& p : problems) report += "\n  src/" + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " includes break the dependency rule:" << report;
}

}  // namespace

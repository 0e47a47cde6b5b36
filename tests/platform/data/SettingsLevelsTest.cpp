// The levels that settings.json lists for the menu's level panel: read with their build
// indices, and every way to get them wrong refused at its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Settings.h"

using namespace dustup;

namespace {

// A scene's place in this list is its build index: the menu is 0 and level4 is 4. The literal
// holds one line break, which counts in the line numbers expected below.
const std::string kScenes =
    R"("scenes": ["scenes/menu.json", "scenes/level1.json", "scenes/level2.json", "scenes/level3.json",
              "scenes/level4.json"])";

std::string settingsWith(const std::string& levels) { return "{" + kScenes + ",\n\"levels\": " + levels + "}"; }

}  // namespace

TEST(SettingsLevels, ListsTheLevelsWithTheBuildIndicesOfTheirScenes) {
    Settings s;
    std::vector<LevelProblem> problems;
    ASSERT_TRUE(readSettings(settingsWith(R"([{"title": "The hideout", "scene": "scenes/level4.json"},
        {"title": "Level one", "scene": "scenes/level1.json"}])"),
                             "settings.json", s, problems))
        << problems.front().message;
    ASSERT_EQ(s.world.levels.size(), 2u);
    EXPECT_EQ(s.world.levels[0].title, "The hideout");
    // The rows keep the order of the list, but the index comes from the scene's place in "scenes":
    // level4 is listed first and still gets 4.
    EXPECT_EQ(s.world.levels[0].scene, 4);
    EXPECT_EQ(s.world.levels[1].scene, 1);
    EXPECT_EQ(s.scenes.size(), 5u);
}

TEST(SettingsLevels, RefusesEachBrokenListAtItsLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {settingsWith(R"([{"title": "Lost", "scene": "scenes/level9.json"}])"), 3,
         "levels: 'scenes/level9.json' is not a level of \"scenes\""},
        {settingsWith(R"([{"title": "Menu", "scene": "scenes/menu.json"}])"), 3,
         "levels: 'scenes/menu.json' is not a level of \"scenes\""},
        {settingsWith(R"([{"title": "Level one", "scene": "scenes/level1.json"},
                          {"title": "level-one", "scene": "scenes/level2.json"}])"),
         4, "levels: 'level-one' reads as 'Level one' listed before it"},
        {settingsWith(R"([{"title": "Level one", "scene": "scenes/level1.json", "music": "x"}])"), 3,
         "unknown key 'music' in a level"},
        {settingsWith(R"([{"title": "Level one"}])"), 3, "a level needs a \"title\" and a \"scene\""},
        {settingsWith(R"([{"title": "!!", "scene": "scenes/level1.json"}])"), 3,
         "levels: a title needs a letter or a digit"},
        {settingsWith(R"([])"), 3, "levels: expected a list of 1 to 4 levels"},
        {settingsWith(R"([{"title": "A", "scene": "scenes/level1.json"}, {"title": "B", "scene": "scenes/level1.json"},
                          {"title": "C", "scene": "scenes/level1.json"}, {"title": "D", "scene": "scenes/level1.json"},
                          {"title": "E", "scene": "scenes/level1.json"}])"),
         3, "levels: expected a list of 1 to 4 levels"},
        {settingsWith("[{\"title\": \"" + std::string(41, 'x') + "\", \"scene\": \"scenes/level1.json\"}]"), 3,
         "levels: a title longer than 40 bytes"},
        {R"({"scenes": ["scenes/menu.json", "scenes/level1.json", "scenes/level2.json"]})", 1,
         "scenes: expected from 4 to 64 scene files, the menu's first"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::vector<LevelProblem> problems;
        // Settings and problems are new for each case, so nothing from an earlier text can pass
        // for a result of this one.
        EXPECT_FALSE(readSettings(c.text, "settings.json", s, problems)) << c.text;
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(problems.front().line, c.line) << c.text;
        EXPECT_EQ(problems.front().message, c.message) << c.text;
    }
}

TEST(SettingsLevels, ARowIsNamedAfterItsTitle) {
    struct Case {
        const char* title;
        const char* name;
    };
    // Blanks and hyphens are dropped and the letter after them becomes a capital, as in "gold-rush
    // 2" to GoldRush2. A title without a letter or digit leaves an empty name, which is why
    // readSettings refuses one.
    const Case cases[] = {
        {"Level one", "LevelOne"}, {"The hideout", "TheHideout"}, {"gold-rush 2", "GoldRush2"}, {"  ", ""}};
    for (const Case& c : cases) EXPECT_EQ(levelRowName(c.title), c.name) << c.title;
}

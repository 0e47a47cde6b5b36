/*
 * Checks how the settings and progress JSON files are loaded, saved and merged, in a temporary
 * folder that each test gets to itself. A PlayerFiles object stands for one running game: load()
 * reads both files and returns a line per problem, settings() is changed in memory until
 * saveSettings() writes it, and levelCleared() writes the progress on its own. A further object on
 * the same paths plays the next start, so what it loads shows what reached the files. Two objects
 * loaded before either saves play two games running at once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/services/PlayerFiles.h"

namespace dustup {
namespace {

namespace fs = std::filesystem;

class PlayerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dustup-player-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run cut short before TearDown may have left under the same process id; the
        // first test relies on finding no files.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Neither config nor data is made here, so saving has to create the folder it writes into.
        paths = {dir / "config/settings.json", dir / "data/progress.json"};
    }
    void TearDown() override { fs::remove_all(dir); }
    static void write(const fs::path& file, const std::string& text) {
        // An output stream makes no folders, so without this the write would silently produce no
        // file.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Gives an empty string when the file cannot be opened, so a missing file and an empty one
    // look the same here.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    PlayerFiles::Paths paths;
};

TEST_F(PlayerFilesTest, WhatIsSavedIsReadBackOnTheNextStart) {
    PlayerFiles first(paths);
    // Missing files are an ordinary first start: no line is reported and the defaults stand.
    EXPECT_TRUE(first.load().empty());
    EXPECT_EQ(first.settings(), PlayerSettings{});
    first.settings().musicVolume = 0.25f;
    first.settings().fullscreen = true;
    first.settings().screenShake = false;
    first.settings().touchControlOpacity = 0.8f;
    first.settings().frameCap = 120;
    first.settings().language = "de";
    first.settings().keys["dash"] = "Left Shift";
    first.settings().padButtons["fire"] = "rightshoulder";
    first.settings().aimAssist = false;
    first.settings().toggleFire = true;
    first.settings().rumble = false;
    // An empty string means the save worked; a failure comes back as text.
    EXPECT_EQ(first.saveSettings(), "");
    first.levelCleared(1, 18);
    first.levelCleared(1, 12);  // a worse run keeps the best

    PlayerFiles second(paths);
    EXPECT_TRUE(second.load().empty());
    EXPECT_EQ(second.settings(), first.settings());
    EXPECT_EQ(second.progress().clearedLevels, std::set<int>{1});
    EXPECT_EQ(second.progress().bestKills.at(1), 18);
    // Nothing is left behind but the two files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "config"), fs::directory_iterator{}), 1);
}

// One bad entry refuses the whole file: in the row "unknown key" the good musicVolume of 0.5 is
// dropped too and the settings are back at their defaults. The file is moved to its own name plus
// .corrupt with its text unchanged, and the reported line names that place.
TEST_F(PlayerFilesTest, ABrokenFileGivesOneLineTheDefaultsAndIsKeptBeside) {
    struct Case {
        const char* name;
        bool settings;  // else progress
        const char* text;
        const char* says;
    };
    // Some rows sit close to a boundary: 1e999 overflows a double and is refused as JSON, before
    // any range check; 60.5 must not be cut down to the allowed 60; a repeated key is refused at
    // the top level and inside keys or bestKills, rather than one of the values winning.
    const Case cases[] = {
        {"torn", true, "{\"musicVolume\": 0.5, \"fullscr", "not valid JSON"},
        {"wrong type", true, "{\"fullscreen\": \"yes\"}", "fullscreen is not true or false"},
        {"out of range", true, "{\"effectsVolume\": 7}", "effectsVolume is outside 0 to 1"},
        {"beyond any number", true, "{\"touchControlSize\": 1e999}", "not valid JSON"},
        {"frame cap not offered", true, "{\"frameCap\": 75}", "frameCap is not 0, 30, 60, 120 or 240"},
        {"frame cap not whole", true, "{\"frameCap\": 60.5}", "frameCap is not 0, 30, 60, 120 or 240"},
        {"language not offered", true, "{\"language\": \"pt\"}", "language is not \"\", en, es, de or fr"},
        {"unknown key", true, "{\"musicVolume\": 0.5, \"gamma\": 2}", "unknown setting gamma"},
        {"unknown action", true, "{\"keys\": {\"jump\": \"J\"}}", "keys.jump is not an action"},
        {"pad button not a name", true, "{\"padButtons\": {\"fire\": 3}}", "padButtons.fire is not a button name"},
        {"pad buttons of no action", true, "{\"padButtons\": {\"jump\": \"a\"}}", "padButtons.jump is not an action"},
        {"a switch of the wrong type", true, "{\"toggleFire\": 1}", "toggleFire is not true or false"},
        {"not an object", true, "[1, 2]", "not an object"},
        {"progress torn", false, "{\"clearedLevels\": [1,", "not valid JSON"},
        {"progress wrong type", false, "{\"clearedLevels\": \"1\"}", "clearedLevels is not a list"},
        {"progress bad level", false, "{\"bestKills\": {\"one\": 3}}", "bestKills.one is not a level"},
        {"progress unknown", false, "{\"coins\": 3}", "unknown entry coins"},
        {"a key twice", true, "{\"musicVolume\": 0.5, \"musicVolume\": 0.1}", "the key 'musicVolume' appears twice"},
        {"an action twice", true, "{\"keys\": {\"up\": \"W\", \"up\": \"I\"}}", "the key 'up' appears twice"},
        {"progress key twice", false, "{\"bestKills\": {\"1\": 3, \"1\": 9}}", "the key '1' appears twice"},
        {"unknown character", false, "{\"unlockedCharacters\": [\"Amigo\", \"x\"]}",
         "unlockedCharacters is not a list of characters"},
        {"a character twice", false, "{\"unlockedCharacters\": [\"Amigo\", \"Amigo\"]}",
         "unlockedCharacters is not a list of characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path& file = c.settings ? paths.settings : paths.progress;
        // Both folders go, so nothing left by the row before can satisfy this one. The file not
        // under test is then missing, which adds no line to the single one expected.
        fs::remove_all(dir / "config");
        fs::remove_all(dir / "data");
        write(file, c.text);
        PlayerFiles files(paths);
        std::vector<std::string> lines = files.load();
        // Stops on a wrong count, since lines[0] below would read past the end of an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(file.string() + ".corrupt"), std::string::npos) << lines[0];
        EXPECT_EQ(files.settings(), PlayerSettings{});
        EXPECT_EQ(files.progress(), SavedProgress{});
        EXPECT_EQ(read(fs::path(file.string() + ".corrupt")), c.text);
        EXPECT_FALSE(fs::exists(file));
    }
}

// 1.0 kept Amigo's unlock in the progress; such a file still loads, without a word, and the
// unlock is not taken up nor written again.
TEST_F(PlayerFilesTest, AnOldProgressWithAnUnlockedCharacterLoadsAndForgetsIt) {
    write(paths.progress, R"({"unlockedCharacters": ["Amigo"], "clearedLevels": [1], "bestKills": {"1": 7}})");
    PlayerFiles files(paths);
    EXPECT_TRUE(files.load().empty());
    EXPECT_EQ(files.progress().clearedLevels, std::set<int>{1});
    EXPECT_EQ(files.progress().bestKills.at(1), 7);
    EXPECT_FALSE(fs::exists(paths.progress.string() + ".corrupt"));
    // Clearing a level makes the progress file be written anew; until then it still holds the old
    // text with the unlock.
    files.levelCleared(2, 3);
    EXPECT_EQ(read(paths.progress).find("unlockedCharacters"), std::string::npos) << read(paths.progress);
}

// Two games running at once on the same files: each save writes only what that game changed
// since it last saved, into the file as the other left it, so both changes are kept (a running
// window never writes its stale music volume over another's change).
TEST_F(PlayerFilesTest, TwoGamesAtOnceKeepEachOthersChanges) {
    using Change = void (*)(PlayerSettings&);
    struct Case {
        const char* name;
        Change first, second;
        Change both;  // the two applied in turn: what the file must hold
    };
    // In the first row the second game still holds the music volume it loaded, while the file
    // already says 0.2; writing all its settings would undo that. In the keys row the merge has to
    // go by single action, since replacing the whole map would lose "up".
    const Case cases[] = {
        {"two volumes", [](PlayerSettings& s) { s.musicVolume = 0.2f; },
         [](PlayerSettings& s) { s.effectsVolume = 0.3f; },
         [](PlayerSettings& s) { s.musicVolume = 0.2f, s.effectsVolume = 0.3f; }},
        {"the same volume: the later save wins", [](PlayerSettings& s) { s.musicVolume = 0.2f; },
         [](PlayerSettings& s) { s.musicVolume = 0.9f; }, [](PlayerSettings& s) { s.musicVolume = 0.9f; }},
        {"two keys", [](PlayerSettings& s) { s.keys["up"] = "I"; }, [](PlayerSettings& s) { s.keys["fire"] = "G"; },
         [](PlayerSettings& s) { s.keys["up"] = "I", s.keys["fire"] = "G"; }},
        {"a switch and a size", [](PlayerSettings& s) { s.fullscreen = true; },
         [](PlayerSettings& s) { s.touchControlSize = 1.5f; },
         [](PlayerSettings& s) { s.fullscreen = true, s.touchControlSize = 1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "config");
        write(paths.settings, R"({"keys": {"dash": "Left Shift"}})");
        // Both load before either saves, so each starts from the same file and knows nothing of
        // the other's change.
        PlayerFiles first(paths), second(paths);
        ASSERT_TRUE(first.load().empty());
        ASSERT_TRUE(second.load().empty());
        c.first(first.settings());
        EXPECT_EQ(first.saveSettings(), "");
        c.second(second.settings());
        EXPECT_EQ(second.saveSettings(), "");
        // The first saves again with nothing new: the second's change stays.
        EXPECT_EQ(first.saveSettings(), "");
        // The defaults plus the dash key that was in the file from the start, which neither game
        // touches and the saves must carry over.
        PlayerSettings expected;
        expected.keys["dash"] = "Left Shift";
        c.both(expected);
        PlayerFiles later(paths);
        EXPECT_TRUE(later.load().empty());
        EXPECT_EQ(later.settings(), expected) << read(paths.settings);
    }
}

TEST_F(PlayerFilesTest, TwoGamesAtOnceKeepEachOthersProgress) {
    PlayerFiles first(paths), second(paths);
    first.load();
    second.load();
    first.levelCleared(1, 10);
    second.levelCleared(2, 5);
    // The second game never loaded the first's 10, so its 4 has to be compared with what the file
    // holds now, not with its own memory. In the same way the first game's next save must not drop
    // level 2, which it never loaded.
    second.levelCleared(1, 4);  // worse than the first's: the best stays
    first.levelCleared(3, 8);
    PlayerFiles later(paths);
    EXPECT_TRUE(later.load().empty());
    EXPECT_EQ(later.progress().clearedLevels, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(later.progress().bestKills, (std::map<int, int>{{1, 10}, {2, 5}, {3, 8}}));
}

TEST_F(PlayerFilesTest, AnUnwritableFolderIsReportedAndNothingIsLost) {
    // The config folder's place is taken by a file, so no folder can be made there.
    write(dir / "config", "not a folder");
    PlayerFiles files(paths);
    files.load();
    files.settings().musicVolume = 0.1f;
    std::string problem = files.saveSettings();
    EXPECT_NE(problem.find("cannot"), std::string::npos) << problem;
    // A failed save leaves the change in memory, so the running game can go on with it.
    EXPECT_FLOAT_EQ(files.settings().musicVolume, 0.1f);
}

}  // namespace
}  // namespace dustup

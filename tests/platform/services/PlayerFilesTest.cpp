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
        fs::remove_all(dir);
        fs::create_directories(dir);
        paths = {dir / "config/settings.json", dir / "data/progress.json"};
    }
    void TearDown() override { fs::remove_all(dir); }
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    PlayerFiles::Paths paths;
};

TEST_F(PlayerFilesTest, WhatIsSavedIsReadBackOnTheNextStart) {
    PlayerFiles first(paths);
    EXPECT_TRUE(first.load().empty());
    EXPECT_EQ(first.settings(), PlayerSettings{});
    first.settings().musicVolume = 0.25f;
    first.settings().fullscreen = true;
    first.settings().screenShake = false;
    first.settings().touchControlOpacity = 0.8f;
    first.settings().frameCap = 120;
    first.settings().language = "de";
    first.settings().keys["dash"] = "Left Shift";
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

TEST_F(PlayerFilesTest, ABrokenFileGivesOneLineTheDefaultsAndIsKeptBeside) {
    struct Case {
        const char* name;
        bool settings;  // else progress
        const char* text;
        const char* says;
    };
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
        {"not an object", true, "[1, 2]", "not an object"},
        {"progress torn", false, "{\"clearedLevels\": [1,", "not valid JSON"},
        {"progress wrong type", false, "{\"clearedLevels\": \"1\"}", "clearedLevels is not a list"},
        {"progress bad level", false, "{\"bestKills\": {\"one\": 3}}", "bestKills.one is not a level"},
        {"progress unknown", false, "{\"coins\": 3}", "unknown entry coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path& file = c.settings ? paths.settings : paths.progress;
        fs::remove_all(dir / "config");
        fs::remove_all(dir / "data");
        write(file, c.text);
        PlayerFiles files(paths);
        std::vector<std::string> lines = files.load();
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
    files.levelCleared(2, 3);
    EXPECT_EQ(read(paths.progress).find("unlockedCharacters"), std::string::npos) << read(paths.progress);
}

TEST_F(PlayerFilesTest, AnUnwritableFolderIsReportedAndNothingIsLost) {
    // The config folder's place is taken by a file, so no folder can be made there.
    write(dir / "config", "not a folder");
    PlayerFiles files(paths);
    files.load();
    files.settings().musicVolume = 0.1f;
    std::string problem = files.saveSettings();
    EXPECT_NE(problem.find("cannot"), std::string::npos) << problem;
    EXPECT_FLOAT_EQ(files.settings().musicVolume, 0.1f);
}

}  // namespace
}  // namespace dustup

// Where the game puts what the player keeps outside its own files: the log in the state folder,
// screenshots in the pictures folder, each following the user's settings as the desktop does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/DurableFile.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// The variables these folders read, set for a test and put back after.
class Environment {
public:
    // Saves a copy of the variables that are set; one that is unset leaves no entry, which is how
    // the destructor knows to leave it unset.
    Environment() {
        for (const char* name : kNames)
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    // Clears all the names before putting the saved values back, so a variable that was unset
    // before the test does not keep the value the test gave it.
    ~Environment() {
        for (const char* name : kNames) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // No value unsets the variable, while an empty string sets it to empty; the "xdg empty" and
    // "home only" cases depend on that difference.
    void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    // A name passed to set() must be listed here, or its change would outlive the test.
    static constexpr const char* kNames[] = {"HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace

TEST(UserFolders, TheStateFolderFollowsXdgThenHome) {
    Environment env;
    const struct {
        const char* name;
        std::optional<std::string> home, state;
        fs::path expected;
    } cases[] = {
        {"xdg given", "/home/p", "/var/state", "/var/state/dustup"},
        {"xdg relative", "/home/p", "state", "/home/p/.local/state/dustup"},
        {"xdg empty", "/home/p", "", "/home/p/.local/state/dustup"},
        {"home only", "/home/p", std::nullopt, "/home/p/.local/state/dustup"},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or unset for each case, so nothing carries over from the case
        // before.
        env.set("HOME", c.home);
        env.set("XDG_STATE_HOME", c.state);
        EXPECT_EQ(userStateDirectory(), c.expected);
    }
}

TEST(UserFolders, ThePicturesFolderIsTheOneTheUserNamed) {
    Environment env;
    const fs::path home = fs::path(::testing::TempDir()) / "dustup-user-folders";
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    const struct {
        const char* name;
        std::optional<std::string> given;
        const char* userDirs;  // the user's folders file; null: none
        fs::path expected;
    } cases[] = {
        {"given", "/srv/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/srv/shots"},
        {"given relative", "shots", nullptr, home / "Pictures"},
        {"user dirs", std::nullopt, "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home / "Bilder"},
        {"user dirs absolute", std::nullopt, "XDG_PICTURES_DIR=\"/media/images\"\n", "/media/images"},
        {"user dirs relative", std::nullopt, "XDG_PICTURES_DIR=\"Bilder\"\n", home / "Pictures"},
        {"user dirs without pictures", std::nullopt, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home / "Pictures"},
        {"nothing named", std::nullopt, nullptr, home / "Pictures"},
    };
    env.set("HOME", home.string());
    // The folders file is written under the test home's .config, so a config folder named in the
    // caller's own environment must not take its place.
    env.set("XDG_CONFIG_HOME", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("XDG_PICTURES_DIR", c.given);
        // Drops the file of the case before. The first case writes one naming Bilder; if it
        // stayed, "given relative", which has no file and expects Pictures, would find it.
        fs::remove(home / ".config" / "user-dirs.dirs");
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the folder is looked up.
        if (c.userDirs) std::ofstream(home / ".config" / "user-dirs.dirs") << c.userDirs;
        EXPECT_EQ(userPicturesDirectory(), c.expected);
    }
    // The last case left no folders file, so with both variables unset there is nothing to build a
    // path from and the result is empty.
    env.set("HOME", std::nullopt);
    env.set("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(userPicturesDirectory(), fs::path());
    fs::remove_all(home);
}

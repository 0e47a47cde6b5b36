/*
 * Lints content files and turns the result into an exit code. A work list, either the files named
 * by the caller or those found by walking the content folders, is sent file by file to the asset,
 * settings or level checker. The checkers append to one shared problem list, so a bad file does
 * not stop the run, and printing waits until the last file is done. One AssetStore and one
 * LevelLoader serve the whole run.
 */
#include "tools/Check.h"

#include <algorithm>
#include <ostream>

#include "game/Tags.h"
#include "platform/base/FolderWalk.h"
#include "platform/base/TextFile.h"
#include "platform/data/AssetStore.h"
#include "platform/data/JsonText.h"
#include "platform/data/LevelData.h"
#include "platform/data/Settings.h"

namespace dustup {

namespace {

// The kinds of file each folder of the content holds.
struct ContentFolder {
    const char* name;
    std::vector<const char*> extensions;
};
// Extensions are compared with their dot and in exact case. A sprite or sound extension added here
// must also go into isSprite or isSound, or runCheck will hand such files to the JSON checks.
const ContentFolder kFolders[] = {{"scenes", {".json"}},
                                  {"templates", {".json"}},
                                  {"sprites", {".sprite", ".png"}},
                                  {"sounds", {".sound", ".wav", ".ogg"}}};

bool isSprite(const std::filesystem::path& f) { return f.extension() == ".sprite" || f.extension() == ".png"; }
bool isSound(const std::filesystem::path& f) {
    return f.extension() == ".sound" || f.extension() == ".wav" || f.extension() == ".ogg";
}

// The content's files of those kinds; a folder or entry that cannot be read is a problem of its own.
std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& root,
                                                std::vector<LevelProblem>& problems) {
    // Listed without testing that it exists, so a missing settings.json still reaches
    // loadSettings.
    std::vector<std::filesystem::path> files{root / "settings.json"};
    for (const ContentFolder& folder : kFolders) {
        std::error_code ec;
        // An absent folder is skipped without a problem; the error_code overload keeps a failed
        // query from throwing.
        if (!std::filesystem::is_directory(root / folder.name, ec)) continue;
        std::vector<std::filesystem::path> found;
        const std::filesystem::path top = root / folder.name;
        walkFolder(top, {.file =
                             [&](const std::filesystem::path& relative) {
                                 if (std::find(folder.extensions.begin(), folder.extensions.end(),
                                               relative.extension()) != folder.extensions.end())
                                     found.push_back(top / relative);
                             },
                         .problem =
                             [&](const std::filesystem::path& path, const std::string& why) {
                                 problems.push_back({path.generic_string(), 0, "", "cannot be read: " + why});
                             }});
        // Sorted within its folder, so the order of reports does not hang on the order the
        // directory is walked in.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// settings.json, or any file with a scene list at its top (the settings' fixtures).
bool isSettingsFile(const std::filesystem::path& file) {
    // The name decides before the text is read, so a settings.json that does not parse is still
    // checked as settings and not as a level.
    if (file.filename() == "settings.json") return true;
    std::string text;
    JsonValue doc;
    JsonError error;
    return readTextFile(file, text) && parseJson(text, doc, error) && doc.isObject() && doc.get("scenes");
}

// The tags level data may give: the game's and the runtime's own.
std::vector<Tag> knownTags() {
    std::vector<Tag> known{Tag(), mainCameraTag()};
    for (const Tag* t : tags::all) known.push_back(*t);
    return known;
}

// A sprite or sound file read as the game reads it; its problem, if any, named by its path.
void checkAsset(AssetStore& assets, const std::filesystem::path& file, std::vector<LevelProblem>& problems) {
    // The store is asked by path inside the content: with root "content", "content/sprites/a.png"
    // becomes "sprites/a.png". lexically_relative gives an empty path when it cannot relate the
    // two, and then the file's path is used whole.
    std::filesystem::path inside = file.lexically_relative(assets.root());
    std::string path = inside.empty() ? file.generic_string() : inside.generic_string();
    std::string error;
    bool ok = isSprite(file) ? assets.spriteFrameCount(path, error) > 0 : assets.clip(path, error) != nullptr;
    if (ok) return;
    if (error.empty()) error = "holds no frame";
    // The report carries the path in its own field, so a leading "path: " is cut from the message;
    // the 2 counts the colon and the space.
    if (error.starts_with(path + ": ")) error.erase(0, path.size() + 2);
    problems.push_back({file.generic_string(), 0, "", error});
}

}  // namespace

int runCheck(const std::filesystem::path& contentRoot, const std::vector<std::string>& files, std::ostream& out) {
    AssetStore assets(contentRoot);
    LevelLoader loader(assets);
    loader.acceptOnlyTags(knownTags());
    std::vector<LevelProblem> problems;
    std::vector<std::filesystem::path> todo;
    if (files.empty()) todo = contentFiles(contentRoot, problems);
    for (const auto& f : files) todo.emplace_back(f);

    for (const auto& file : todo) {
        // The extension test comes first because isSettingsFile would read and parse the file as
        // JSON.
        if (isSprite(file) || isSound(file)) {
            checkAsset(assets, file, problems);
        } else if (isSettingsFile(file)) {
            Settings settings;
            // The scene list must name scenes that load.
            if (loadSettings(file, settings, problems)) loadSceneList(settings, loader, problems);
        } else {
            auto found = loader.check(file);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    for (const std::string& line : problemLines(problems)) out << line << "\n";
    if (!problems.empty()) return 1;
    out << "dustup check: " << todo.size() << " files, no problems\n";
    return 0;
}

}  // namespace dustup

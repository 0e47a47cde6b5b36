#include "platform/services/PlayerFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"
#include "platform/core/PerWorld.h"

namespace dustup {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Larger files are not the game's: they are refused unread.
constexpr std::uintmax_t kLargestFile = 1 << 20;

struct InstalledFiles {
    std::shared_ptr<PlayerFiles> files;
};
constexpr PerWorld<InstalledFiles> installed;

std::string shortNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Field readers: each returns an empty string when the value fits, else what is wrong with it.
std::string readNumber(const json& v, const char* key, float low, float high, float& out) {
    if (!v.is_number()) return std::string(key) + " is not a number";
    // The float is what gets tested: 0.1f is about 0.1000000015, so the double 0.1 would fall
    // below a lower bound of 0.1f and a touchControlOpacity of exactly 0.1 would be refused.
    double d = v.get<double>();
    // Compared as the float it becomes: a written 0.1 is the float 0.1f.
    if (!std::isfinite(d) || static_cast<float>(d) < low || static_cast<float>(d) > high)
        return std::string(key) + " is outside " + shortNumber(low) + " to " + shortNumber(high);
    out = static_cast<float>(d);
    return {};
}

std::string readFlag(const json& v, const char* key, bool& out) {
    if (!v.is_boolean()) return std::string(key) + " is not true or false";
    out = v.get<bool>();
    return {};
}

std::string readFrameCap(const json& v, int& out) {
    const auto& caps = PlayerSettings::frameCaps();
    if (!v.is_number_integer() || std::find(caps.begin(), caps.end(), v.get<long long>()) == caps.end())
        return "frameCap is not 0, 30, 60, 120 or 240";
    out = v.get<int>();
    return {};
}

std::string readLanguage(const json& v, std::string& out) {
    const auto& languages = PlayerSettings::languages();
    if (!v.is_string() || (!v.get<std::string>().empty() &&
                           std::find(languages.begin(), languages.end(), v.get<std::string>()) == languages.end()))
        return "language is not \"\", en, es, de or fr";
    out = v.get<std::string>();
    return {};
}

// The keys or the pad buttons of the actions (`what` names the setting).
std::string readBindings(const json& v, const std::string& what, std::map<std::string, std::string>& out) {
    if (!v.is_object()) return what + " is not an object of action names";
    const auto& actions = PlayerSettings::actions();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (std::find(actions.begin(), actions.end(), it.key()) == actions.end())
            return what + "." + it.key() + " is not an action";
        if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().size() > 32)
            return what + "." + it.key() + " is not a " + (what == "keys" ? "key" : "button") + " name";
        out[it.key()] = it->get<std::string>();
    }
    return {};
}

std::string readSettings(const json& data, PlayerSettings& s) {
    if (!data.is_object()) return "not an object";
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        std::string problem;
        if (key == "musicVolume")
            problem = readNumber(*it, "musicVolume", 0, 1, s.musicVolume);
        else if (key == "effectsVolume")
            problem = readNumber(*it, "effectsVolume", 0, 1, s.effectsVolume);
        else if (key == "fullscreen")
            problem = readFlag(*it, "fullscreen", s.fullscreen);
        else if (key == "screenShake")
            problem = readFlag(*it, "screenShake", s.screenShake);
        else if (key == "touchControlSize")
            problem = readNumber(*it, "touchControlSize", 0.5f, 2, s.touchControlSize);
        else if (key == "touchControlOpacity")
            problem = readNumber(*it, "touchControlOpacity", 0.1f, 1, s.touchControlOpacity);
        else if (key == "frameCap")
            problem = readFrameCap(*it, s.frameCap);
        else if (key == "language")
            problem = readLanguage(*it, s.language);
        else if (key == "keys")
            problem = readBindings(*it, "keys", s.keys);
        else if (key == "padButtons")
            problem = readBindings(*it, "padButtons", s.padButtons);
        else if (key == "aimAssist")
            problem = readFlag(*it, "aimAssist", s.aimAssist);
        else if (key == "toggleFire")
            problem = readFlag(*it, "toggleFire", s.toggleFire);
        else if (key == "rumble")
            problem = readFlag(*it, "rumble", s.rumble);
        else
            problem = "unknown setting " + key;
        if (!problem.empty()) return problem;
    }
    return {};
}

// A level's build index as written in the file: a whole number from 0 to 1000.
bool readLevel(const json& v, int& out) {
    // The type test must come first: get throws on a string and would cut 2.5 down to 2. The range
    // is tested as long long, before the value is narrowed to int.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000) return false;
    out = v.get<int>();
    return true;
}

// The characters 1.0 wrote as unlocked: each of the three at most once.
bool oldUnlocks(const json& v) {
    static const std::set<std::string> characters{"Good", "Amigo", "Angel Eyes"};
    if (!v.is_array() || v.size() > characters.size()) return false;
    std::set<std::string> seen;
    for (const json& name : v)
        if (!name.is_string() || !characters.contains(name.get<std::string>()) ||
            !seen.insert(name.get<std::string>()).second)
            return false;
    return true;
}

std::string readProgress(const json& data, SavedProgress& p) {
    if (!data.is_object()) return "not an object";
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key == "unlockedCharacters") {
            // Written by 1.0, whose Amigo unlock outlived the menu; no longer kept.
            if (!oldUnlocks(*it)) return "unlockedCharacters is not a list of characters";
        } else if (key == "clearedLevels") {
            if (!it->is_array()) return "clearedLevels is not a list";
            for (const json& level : *it) {
                int n = 0;
                if (!readLevel(level, n)) return "clearedLevels holds a non-level";
                p.clearedLevels.insert(n);
            }
        } else if (key == "bestKills") {
            if (!it->is_object()) return "bestKills is not an object of levels";
            for (auto best = it->begin(); best != it->end(); ++best) {
                int level = 0;
                json index = json::parse(best.key(), nullptr, false);
                if (!readLevel(index, level) || index.dump() != best.key())
                    return "bestKills." + best.key() + " is not a level";
                if (!best->is_number_integer() || best->get<long long>() < 0 || best->get<long long>() > 1000000000)
                    return "bestKills." + best.key() + " is not a kill count";
                p.bestKills[level] = best->get<int>();
            }
        } else {
            return "unknown entry " + key;
        }
    }
    return {};
}

// Parses a player file: JSON whose objects name each key once (the last of two would win
// silently, unlike what the player sees in the file). Discarded when it is not.
json parsePlayerJson(const std::string& text, std::string& problem) {
    std::vector<std::set<std::string>> open;
    std::string twice;
    auto noteKey = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) open.emplace_back();
        if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
        if (event == json::parse_event_t::key && !open.empty() &&
            !open.back().insert(parsed.get<std::string>()).second && twice.empty())
            twice = parsed.get<std::string>();
        return true;
    };
    json data = json::parse(text, noteKey, /*allow_exceptions=*/false);
    if (data.is_discarded()) {
        problem = "not valid JSON";
    } else if (!twice.empty()) {
        problem = "the key '" + twice + "' appears twice";
        data = json::value_t::discarded;
    }
    return data;
}

enum class Kept { missing, used, unusable };

// Reads `path` into `out` through `take`; `out` is left alone unless the file is used.
template <class T, class Take>
Kept readKept(const fs::path& path, T& out, Take take, std::string& problem) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return Kept::missing;
    std::string text;
    if (status.type() != fs::file_type::regular)
        problem = "not a regular file";
    else if (fs::file_size(path, ec) > kLargestFile)
        problem = "larger than 1 MiB";
    else if (!readTextFile(path, text))
        problem = "cannot be read";
    if (!problem.empty()) return Kept::unusable;
    json data = parsePlayerJson(text, problem);
    T read{};
    if (problem.empty()) problem = take(data, read);
    if (!problem.empty()) return Kept::unusable;
    out = std::move(read);
    return Kept::used;
}

// Reads `path` into `out`; a file that cannot be used is set aside and `out` keeps its defaults.
// Empty when the file was used or missing, else the line to report.
template <class T, class Take>
std::string openKept(const fs::path& path, T& out, Take take) {
    if (path.empty()) return {};
    removeStrayTemporaries(path);
    std::string problem;
    if (readKept(path, out, take, problem) != Kept::unusable) return {};
    std::error_code ec;
    fs::path aside = fs::status(path, ec).type() == fs::file_type::regular ? setAside(path, ec) : fs::path{};
    if (aside.empty()) return path.string() + ": " + problem + "; using the defaults and leaving the file untouched";
    return path.string() + ": " + problem + "; using the defaults, the file is kept as " + aside.string();
}

// Under the folder's lock, the file as it is now (another running game may have changed it
// since it was loaded) goes through `change` and is written back: a change of one game never
// undoes another's. A file that cannot be used is set aside first, as at load.
template <class T, class Take, class Change>
std::string changeKept(const fs::path& path, Take take, Change change) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);  // a failure is told by the write
    FolderLock lock(path.parent_path());
    T now{};
    if (std::string line = openKept(path, now, take); !line.empty()) logWarning(line);
    return writeDurably(path, change(now).dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

}  // namespace

const std::vector<std::string>& PlayerSettings::actions() {
    static const std::vector<std::string> names{"up", "down", "left", "right", "dash", "gun", "back", "fire"};
    return names;
}

const std::vector<int>& PlayerSettings::frameCaps() {
    static const std::vector<int> caps{0, 30, 60, 120, 240};
    return caps;
}

const std::vector<std::string>& PlayerSettings::languages() {
    static const std::vector<std::string> names{"en", "es", "de", "fr"};
    return names;
}

const std::vector<std::string>& PlayerSettings::defaultKeys() {
    static const std::vector<std::string> keys{"W", "S", "A", "D", "Space", "E", "Escape", "F"};
    return keys;
}

namespace {

const std::string& boundOr(const std::map<std::string, std::string>& bound, std::size_t action,
                           const std::vector<std::string>& defaults) {
    auto found = bound.find(PlayerSettings::actions()[action]);
    return found != bound.end() ? found->second : defaults[action];
}

}  // namespace

const std::string& PlayerSettings::keyFor(std::size_t action) const { return boundOr(keys, action, defaultKeys()); }

const std::vector<std::string>& PlayerSettings::defaultPadButtons() {
    static const std::vector<std::string> buttons{"dpup", "dpdown", "dpleft", "dpright", "a", "y", "b", "x"};
    return buttons;
}

const std::string& PlayerSettings::padButtonFor(std::size_t action) const {
    return boundOr(padButtons, action, defaultPadButtons());
}

PlayerFiles::Paths PlayerFiles::userPaths() {
    Paths paths;
    if (fs::path config = userConfigDirectory(); !config.empty()) paths.settings = config / "settings.json";
    if (fs::path data = userDataDirectory(); !data.empty()) paths.progress = data / "progress.json";
    return paths;
}

std::vector<std::string> PlayerFiles::load() {
    std::vector<std::string> problems;
    if (!paths_.settings.empty()) {
        FolderLock lock(paths_.settings.parent_path());
        if (std::string line = openKept(paths_.settings, settings_, readSettings); !line.empty())
            problems.push_back(std::move(line));
    }
    if (!paths_.progress.empty()) {
        FolderLock lock(paths_.progress.parent_path());
        if (std::string line = openKept(paths_.progress, progress_, readProgress); !line.empty())
            problems.push_back(std::move(line));
    }
    saved_ = settings_;
    return problems;
}

namespace {

json settingsData(const PlayerSettings& s) {
    return {{"musicVolume", s.musicVolume},
            {"effectsVolume", s.effectsVolume},
            {"fullscreen", s.fullscreen},
            {"screenShake", s.screenShake},
            {"touchControlSize", s.touchControlSize},
            {"touchControlOpacity", s.touchControlOpacity},
            {"frameCap", s.frameCap},
            {"language", s.language},
            {"keys", s.keys},
            {"padButtons", s.padButtons},
            {"aimAssist", s.aimAssist},
            {"toggleFire", s.toggleFire},
            {"rumble", s.rumble}};
}

json progressData(const SavedProgress& p) {
    json best = json::object();
    for (const auto& [level, kills] : p.bestKills) best[std::to_string(level)] = kills;
    return {{"clearedLevels", p.clearedLevels}, {"bestKills", best}};
}

template <class T, class Take>
std::string readJson(const std::string& text, T& out, Take take) {
    std::string problem;
    json data = parsePlayerJson(text, problem);
    if (!problem.empty()) return problem;
    T read{};
    problem = take(data, read);
    if (problem.empty()) out = std::move(read);
    return problem;
}

}  // namespace

namespace {

// The settings as the file holds them, as the player would write them: 0.8 rather than the
// float's 0.800000011920929.
json savedForm(const PlayerSettings& s) {
    json data = settingsData(s);
    for (const char* key : {"musicVolume", "effectsVolume", "touchControlSize", "touchControlOpacity"})
        data[key] = std::round(data[key].get<double>() * 1e6) / 1e6;
    return data;
}

// Writes into `into` the members of `now` that differ from `before` (objects member by member)
// and removes those `now` no longer has.
void writeChanges(const json& before, const json& now, json& into) {
    for (auto it = now.begin(); it != now.end(); ++it) {
        auto was = before.find(it.key());
        json& target = into[it.key()];
        if (it->is_object() && was != before.end() && was->is_object() && target.is_object())
            writeChanges(*was, *it, target);
        else if (was == before.end() || *was != *it)
            target = *it;
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!now.contains(it.key())) into.erase(it.key());
}

}  // namespace

std::string PlayerFiles::saveSettings() {
    // Only what this game changed since its last save: a running window never writes its stale
    // music volume over another game's change.
    const json before = savedForm(saved_), now = savedForm(settings_);
    std::string problem = changeKept<PlayerSettings>(paths_.settings, readSettings, [&](const PlayerSettings& onDisk) {
        json data = savedForm(onDisk);
        writeChanges(before, now, data);
        return data;
    });
    if (problem.empty()) saved_ = settings_;  // else the next save tries these changes again
    return problem;
}

std::string PlayerFiles::settingsJson() const {
    return settingsData(settings_).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerFiles::progressJson() const {
    return progressData(progress_).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerFiles::useJson(const std::string& settings, const std::string& progress) {
    std::string problem = readJson(settings, settings_, readSettings);
    if (!problem.empty()) return "player settings: " + problem;
    saved_ = settings_;
    problem = readJson(progress, progress_, readProgress);
    return problem.empty() ? problem : "player progress: " + problem;
}

namespace {

// Adds a cleared level and its kills to a progress, keeping the best; false when that changes
// nothing.
bool addCleared(SavedProgress& p, int level, int kills) {
    bool changed = p.clearedLevels.insert(level).second;
    int& best = p.bestKills[level];
    if (kills > best) best = kills, changed = true;
    return changed;
}

}  // namespace

void PlayerFiles::levelCleared(int level, int kills) {
    if (!addCleared(progress_, level, kills)) return;
    std::string problem = changeKept<SavedProgress>(paths_.progress, readProgress, [&](SavedProgress onDisk) {
        addCleared(onDisk, level, kills);
        return progressData(onDisk);
    });
    if (!problem.empty()) logWarning(problem);
}

void installPlayerFiles(World& world, std::shared_ptr<PlayerFiles> files) {
    installed.in(world).files = std::move(files);
}

PlayerFiles* installedPlayerFiles() { return World::exists() ? installed->files.get() : nullptr; }

}  // namespace dustup

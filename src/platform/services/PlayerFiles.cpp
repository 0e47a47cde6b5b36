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

std::string readKeys(const json& v, std::map<std::string, std::string>& out) {
    if (!v.is_object()) return "keys is not an object of action names";
    const auto& actions = PlayerSettings::actions();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (std::find(actions.begin(), actions.end(), it.key()) == actions.end())
            return "keys." + it.key() + " is not an action";
        if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().size() > 32)
            return "keys." + it.key() + " is not a key name";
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
            problem = readKeys(*it, s.keys);
        else
            problem = "unknown setting " + key;
        if (!problem.empty()) return problem;
    }
    return {};
}

// A level's build index as written in the file: a whole number from 0 to 1000.
bool readLevel(const json& v, int& out) {
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000) return false;
    out = v.get<int>();
    return true;
}

std::string readProgress(const json& data, SavedProgress& p) {
    if (!data.is_object()) return "not an object";
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key == "unlockedCharacters") {
            continue;  // written by 1.0, whose Amigo unlock outlived the menu; no longer kept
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

// Reads `path` into `out` through `take`; a file that cannot be used is set aside and `out`
// keeps its defaults. Empty when the file was used or missing, else the line to report.
template <class T, class Take>
std::string openKept(const fs::path& path, T& out, Take take) {
    if (path.empty()) return {};
    removeStrayTemporaries(path);
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};
    std::string problem, text;
    if (status.type() != fs::file_type::regular)
        problem = "not a regular file";
    else if (fs::file_size(path, ec) > kLargestFile)
        problem = "larger than 1 MiB";
    else if (!readTextFile(path, text))
        problem = "cannot be read";
    if (problem.empty()) {
        json data = json::parse(text, nullptr, /*allow_exceptions=*/false);
        T read{};
        problem = data.is_discarded() ? "not valid JSON" : take(data, read);
        if (problem.empty()) {
            out = std::move(read);
            return {};
        }
    }
    fs::path aside = status.type() == fs::file_type::regular ? setAside(path, ec) : fs::path{};
    if (aside.empty()) return path.string() + ": " + problem + "; using the defaults and leaving the file untouched";
    return path.string() + ": " + problem + "; using the defaults, the file is kept as " + aside.string();
}

std::string writeKept(const fs::path& path, const json& data) {
    if (path.empty()) return {};
    std::string text = data.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string problem = writeDurably(path, text);
    return problem;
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

const std::string& PlayerSettings::keyFor(std::size_t action) const {
    auto bound = keys.find(actions()[action]);
    return bound != keys.end() ? bound->second : defaultKeys()[action];
}

PlayerFiles::Paths PlayerFiles::userPaths() {
    Paths paths;
    if (fs::path config = userConfigDirectory(); !config.empty()) paths.settings = config / "settings.json";
    if (fs::path data = userDataDirectory(); !data.empty()) paths.progress = data / "progress.json";
    return paths;
}

std::vector<std::string> PlayerFiles::load() {
    std::vector<std::string> problems;
    for (std::string line :
         {openKept(paths_.settings, settings_, readSettings), openKept(paths_.progress, progress_, readProgress)})
        if (!line.empty()) problems.push_back(std::move(line));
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
            {"keys", s.keys}};
}

json progressData(const SavedProgress& p) {
    json best = json::object();
    for (const auto& [level, kills] : p.bestKills) best[std::to_string(level)] = kills;
    return {{"clearedLevels", p.clearedLevels}, {"bestKills", best}};
}

template <class T, class Take>
std::string readJson(const std::string& text, T& out, Take take) {
    json data = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) return "not valid JSON";
    T read{};
    std::string problem = take(data, read);
    if (problem.empty()) out = std::move(read);
    return problem;
}

}  // namespace

std::string PlayerFiles::saveSettings() const {
    // As the player would write them: 0.8 rather than the float's 0.800000011920929.
    json data = settingsData(settings_);
    for (const char* key : {"musicVolume", "effectsVolume", "touchControlSize", "touchControlOpacity"})
        data[key] = std::round(data[key].get<double>() * 1e6) / 1e6;
    return writeKept(paths_.settings, data);
}

std::string PlayerFiles::saveProgress() const { return writeKept(paths_.progress, progressData(progress_)); }

std::string PlayerFiles::settingsJson() const {
    return settingsData(settings_).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerFiles::progressJson() const {
    return progressData(progress_).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerFiles::useJson(const std::string& settings, const std::string& progress) {
    std::string problem = readJson(settings, settings_, readSettings);
    if (!problem.empty()) return "player settings: " + problem;
    problem = readJson(progress, progress_, readProgress);
    return problem.empty() ? problem : "player progress: " + problem;
}

void PlayerFiles::levelCleared(int level, int kills) {
    bool changed = progress_.clearedLevels.insert(level).second;
    int& best = progress_.bestKills[level];
    if (kills > best) best = kills, changed = true;
    if (!changed) return;
    if (std::string problem = saveProgress(); !problem.empty()) logWarning(problem);
}

void installPlayerFiles(World& world, std::shared_ptr<PlayerFiles> files) {
    installed.in(world).files = std::move(files);
}

PlayerFiles* installedPlayerFiles() { return World::exists() ? installed->files.get() : nullptr; }

}  // namespace dustup

/*
 * Reads the game's settings from JSON and checks that the scenes they list load. loadSettings
 * fetches the text and passes it to readSettings, which parses it and sends each key to a reader
 * function; all of them report through one SettingsReader. The result reaches the caller only when
 * no problem was added. loadSceneList is a separate step that takes finished settings, and uses
 * the line kept for each scene to report a missing file where it was listed.
 */
#include "platform/data/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/TextFile.h"
#include "platform/data/AssetStore.h"
#include "platform/data/FieldValue.h"
#include "platform/data/JsonText.h"

namespace dustup {

namespace {

// Checks single values and gathers the problems. A value that fails its check is reported and its
// output left untouched, so defaults survive and reading goes on to find further problems.
class SettingsReader {
public:
    SettingsReader(std::string file, std::vector<LevelProblem>& problems)
        : file_(std::move(file)), problems_(problems) {}

    // The first hundred are told, the rest counted (see finish()).
    void problem(int line, std::string message) {
        // The count rises even when nothing is stored any more, which is what finish() works from.
        if (told_++ < kMaxTold) problems_.push_back({file_, line, "", std::move(message)});
    }
    void finish() {
        if (told_ > kMaxTold)
            problems_.push_back({file_, 0, "", "and " + std::to_string(told_ - kMaxTold) + " more problems"});
    }

    // Every member of `obj` must be one of the keys read from it.
    template <class Read>
    void members(const JsonValue& obj, const char* what, Read read) {
        // `read` returns false only for a key it does not know. A known key with a bad value must
        // still return true, or it would be reported a second time as unknown.
        if (!obj.isObject()) return problem(obj.line, std::string(what) + " must be an object");
        for (const auto& m : obj.members)
            if (!read(m)) problem(m.line, std::string("unknown key '") + m.key + "' in " + what);
    }

    // Zero and negative numbers get their own message before the range is looked at. The range is
    // checked on the double, before it is narrowed to float.
    void number(const JsonMember& m, float& out, double min, double max) {
        if (!m.value.isNumber() || m.value.number <= 0) return problem(m.line, m.key + ": expected a positive number");
        if (std::string e = numberWithin(m.value, min, max); !e.empty()) return problem(m.line, m.key + ": " + e);
        out = static_cast<float>(m.value.number);
    }
    void whole(const JsonMember& m, long long min, long long max, long long& out) {
        // The bounds are compared as doubles before the cast, so a number too large for the
        // integer type is refused instead of being converted. 3.5 fails on `integral`.
        if (!m.value.isNumber() || !m.value.integral || m.value.number < static_cast<double>(min) ||
            m.value.number > static_cast<double>(max))
            return problem(
                m.line, m.key + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        out = static_cast<long long>(m.value.number);
    }
    void text(const JsonMember& m, std::string& out) {
        // An empty text is refused like a wrong type, so an accepted text is never empty.
        if (!m.value.isString() || m.value.text.empty()) return problem(m.line, m.key + ": expected a text");
        out = m.value.text;
    }
    void flag(const JsonMember& m, bool& out) {
        if (!m.value.isBool()) return problem(m.line, m.key + ": expected true or false");
        out = m.value.boolean;
    }

private:
    static constexpr std::size_t kMaxTold = 100;
    std::string file_;
    std::vector<LevelProblem>& problems_;
    std::size_t told_ = 0;
};

// "scenes": the scene files by build index: the menu and the three levels, then any more.
void readScenes(SettingsReader& r, const JsonMember& m, Settings& settings) {
    // A list of the wrong length is refused whole, and no scene of it is taken.
    if (!m.value.isArray() || m.value.items.size() < kMinScenes || m.value.items.size() > kMaxScenes)
        return r.problem(m.line, "scenes: expected from " + std::to_string(kMinScenes) + " to " +
                                     std::to_string(kMaxScenes) + " scene files, the menu's first");
    for (const JsonValue& v : m.value.items) {
        if (!v.isString() || !AssetStore::staysInside(v.text)) {
            r.problem(v.line, "scenes: expected a scene file path under content/");
        } else {
            // Both lists grow together, so sceneLines[i] is the line that named scenes[i]. A
            // refused entry shifts the indexes after it, but its problem also keeps these settings
            // from being handed out.
            settings.scenes.push_back(v.text);
            settings.sceneLines.push_back(v.line);
        }
    }
}

// One entry of "levels": {"title": text, "scene": a file of "scenes" other than the menu's}.
void readLevel(SettingsReader& r, const JsonValue& v, const std::vector<std::string>& scenes,
               std::vector<ListedLevel>& levels) {
    ListedLevel level;
    std::string scene;
    r.members(v, "a level", [&](const JsonMember& lm) {
        if (lm.key == "title")
            r.text(lm, level.title);
        else if (lm.key == "scene")
            r.text(lm, scene);
        else
            return false;
        return true;
    });
    // members() has already reported a value that is not an object; going on would add a second
    // problem for the same mistake.
    if (!v.isObject()) return;
    if (level.title.empty() || scene.empty()) return r.problem(v.line, "a level needs a \"title\" and a \"scene\"");
    if (level.title.size() > kMaxLevelTitle)
        return r.problem(v.line, "levels: a title longer than " + std::to_string(kMaxLevelTitle) + " bytes");
    // A title such as "!!!" leaves nothing once levelRowName has dropped its punctuation, so it
    // would have no row name.
    if (levelRowName(level.title).empty()) return r.problem(v.line, "levels: a title needs a letter or a digit");
    auto at = std::find(scenes.begin(), scenes.end(), scene);
    // The first scene is the menu and cannot be a level. With no scenes read, begin and end are
    // the same, so this refuses that case too.
    if (at == scenes.begin() || at == scenes.end())
        return r.problem(v.line, "levels: '" + scene + "' is not a level of \"scenes\"");
    // The level stores a build index, not a path: in a list of menu, one and two, the scene "two"
    // becomes 2.
    level.scene = static_cast<int>(at - scenes.begin());
    // Titles are compared by row name, so "Level one" and "level-One" clash: both give "LevelOne".
    for (const ListedLevel& other : levels)
        if (levelRowName(other.title) == levelRowName(level.title))
            return r.problem(v.line, "levels: '" + level.title + "' reads as '" + other.title + "' listed before it");
    levels.push_back(std::move(level));
}

// "levels": what the menu's level panel lists; read once "scenes" is known.
void readLevels(SettingsReader& r, const JsonMember& m, Settings& settings) {
    if (!m.value.isArray() || m.value.items.empty() || m.value.items.size() > kMaxLevels)
        return r.problem(m.line, "levels: expected a list of 1 to " + std::to_string(kMaxLevels) + " levels");
    // Levels are added one by one, so each is checked for a clash against those accepted before
    // it.
    for (const JsonValue& v : m.value.items) readLevel(r, v, settings.scenes, settings.world.levels);
}

void readScreen(SettingsReader& r, const JsonMember& m, Settings& settings) {
    r.members(m.value, "screen", [&](const JsonMember& sm) {
        long long v = 0;
        // An unknown key has to be turned away before whole() runs, or its value would be checked
        // as a size.
        if (sm.key != "width" && sm.key != "height") return false;
        r.whole(sm, 1, 16384, v);
        // `v` stays 0 when whole() refuses the value, and the smallest accepted size is 1, so this
        // means "was accepted". The screen otherwise keeps its default.
        if (v > 0)
            (sm.key == "width" ? settings.world.screen.width : settings.world.screen.height) = static_cast<int>(v);
        return true;
    });
}

// The achievement's id goes into the world settings, while its title and the other keys go into
// the service settings.
void readServices(SettingsReader& r, const JsonMember& m, Settings& settings) {
    ServiceSettings& sv = settings.services;
    r.members(m.value, "services", [&](const JsonMember& sm) {
        if (sm.key == "leaderboardId")
            r.text(sm, sv.leaderboardId);
        else if (sm.key == "leaderboardTitle")
            r.text(sm, sv.leaderboardTitle);
        else if (sm.key == "achievementTitle")
            r.text(sm, sv.achievementTitle);
        else if (sm.key == "achievementId")
            r.text(sm, settings.world.achievementId);
        else if (sm.key == "signedIn")
            r.flag(sm, sv.signedIn);
        else
            return false;
        return true;
    });
}

// One key of the settings; false when there is no such key.
bool readSetting(SettingsReader& r, const JsonMember& m, Settings& settings) {
    WorldSettings& world = settings.world;
    if (m.key == "scenes") {
        readScenes(r, m, settings);
    } else if (m.key == "levels") {
        // Read after the rest (readSettings), since it names files of "scenes".
    } else if (m.key == "stepLength") {
        r.number(m, world.stepLength, kMinStepLength, kMaxStepLength);
    } else if (m.key == "headlessFrameTime") {
        r.number(m, world.headlessFrameTime, kMinFrameTime, kMaxFrameTime);
    } else if (m.key == "seed") {
        // Starts from the present seed, so a refused value writes the same seed back. The upper
        // bound makes the cast below lossless.
        long long seed = world.seed;
        r.whole(m, 0, UINT32_MAX, seed);
        world.seed = static_cast<std::uint32_t>(seed);
    } else if (m.key == "uiPixelScale") {
        r.number(m, world.uiPixelScale, kMinUiPixelScale, kMaxUiPixelScale);
    } else if (m.key == "isIOS") {
        r.flag(m, world.isIOS);
    } else if (m.key == "screen") {
        readScreen(r, m, settings);
    } else if (m.key == "ads") {
        std::string e;
        // The ads reader works on nlohmann JSON and returns one error text, so whatever is wrong
        // inside the block is reported at the line of the "ads" key.
        if (!readAdsSettings(toJson(m.value), world.ads, settings.localAds, e)) r.problem(m.line, "ads: " + e);
    } else if (m.key == "services") {
        readServices(r, m, settings);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Letters inside a word keep their case, so "LEVEL one" gives "LEVELOne", and a digit counts as a
// word's first character: "Level 2b" gives "Level2b". The result is empty when the title has no
// letter or digit.
std::string levelRowName(const std::string& title) {
    // "Level one" gives "LevelOne": each word's first letter raised, all but letters and digits left out.
    std::string name;
    bool wordStart = true;
    // Read as unsigned char because std::isalnum and std::toupper are undefined for negative
    // values, which bytes above 127 can be as plain char.
    for (unsigned char c : title) {
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += static_cast<char>(wordStart ? std::toupper(c) : c);
        wordStart = false;
    }
    return name;
}

bool loadSettings(const std::filesystem::path& file, Settings& out, std::vector<LevelProblem>& problems) {
    std::string shown = file.generic_string();
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        problems.push_back({shown, 0, "", "cannot read the file: " + why});
        return false;
    }
    return readSettings(text, shown, out, problems);
}

bool readSettings(const std::string& text, const std::string& shown, Settings& out,
                  std::vector<LevelProblem>& problems) {
    // The caller's list may already hold problems from elsewhere, so success is judged by whether
    // it grew, not by whether it is empty.
    std::size_t before = problems.size();
    JsonValue doc;
    JsonError error;
    if (!parseJson(text, doc, error)) {
        problems.push_back({shown, error.line, "", error.message});
        return false;
    }
    SettingsReader r(shown, problems);
    // Filled apart from `out`, so a file with a problem leaves the caller's settings as they were.
    Settings settings;
    r.members(doc, "the settings", [&](const JsonMember& m) { return readSetting(r, m, settings); });
    if (!doc.get("scenes")) r.problem(doc.line, "missing \"scenes\"");
    // A second pass, because "levels" is matched against the finished scene list and may stand
    // before "scenes" in the file.
    for (const JsonMember& m : doc.members)
        if (m.key == "levels") readLevels(r, m, settings);
    r.finish();
    if (problems.size() != before) return false;
    // The name is kept so that loadSceneList can report against this file later.
    settings.file = shown;
    out = std::move(settings);
    return true;
}

// Goes on after a scene that fails, so one run reports the problems of the whole list.
bool loadSceneList(const Settings& settings, LevelLoader& levels, std::vector<LevelProblem>& problems) {
    bool ok = true;
    for (std::size_t i = 0; i < settings.scenes.size(); ++i) {
        // Gathered per scene, so that its problems can be redirected before they join the caller's
        // list.
        std::vector<LevelProblem> found;
        if (levels.scene(settings.scenes[i], found)) continue;
        ok = false;
        // A file that is not there is the settings' problem; a broken one is its own.
        int line = i < settings.sceneLines.size() ? settings.sceneLines[i] : 0;
        std::string shown = (levels.assets().root() / settings.scenes[i]).generic_string();
        for (auto& p : found)
            if (p.line == 0 && (p.file == shown || p.file == settings.scenes[i]))
                p = {settings.file, line, "", "scenes: '" + settings.scenes[i] + "': " + p.message};
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return ok;
}

}  // namespace dustup

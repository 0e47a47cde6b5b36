// The art in content/: each level looks like itself, and no picture or tune is left unused
// or named without being there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/AssetStore.h"

namespace dustup {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = DUSTUP_CONTENT_DIR;
// The parent step relies on a content path without a trailing slash; with one, parent_path would
// only drop the slash and src would be sought inside content.
const fs::path kSources = fs::path(DUSTUP_CONTENT_DIR).parent_path() / "src";

// A file that cannot be opened gives an empty string, not an error; the JSON parse in
// roomSpriteFiles then throws on it.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sprite files that a level's floors, walls and doors (objects so named) draw.
std::set<std::string> roomSpriteFiles(const std::string& scene) {
    std::set<std::string> files;
    // The lambda gets itself as an argument so that it can recurse, and states its void return
    // because the recursive call comes before a return type could be deduced.
    auto visit = [&](auto& self, const nlohmann::json& o) -> void {
        std::string name = o.value("name", "");
        // Floor must match whole, Wall may stand anywhere, and Door must come first: LeftWall and
        // Door2 count, Floor2 and BackDoor do not.
        bool part = name == "Floor" || name.find("Wall") != std::string::npos || name.rfind("Door", 0) == 0;
        if (part && o.contains("components"))
            for (const auto& c : o["components"])
                if (c.value("kind", "") == "SpriteRenderer" && c.contains("fields") && c["fields"].contains("sprite")) {
                    std::string path = c["fields"]["sprite"];
                    // Cuts off a frame suffix, so x.sprite:3 becomes x.sprite; without a colon
                    // find returns npos and the whole path stays.
                    files.insert(path.substr(0, path.find(':')));
                }
        if (o.contains("children"))
            for (const auto& child : o["children"]) self(self, child);
    };
    const nlohmann::json file = nlohmann::json::parse(readAll(kContent / "scenes" / scene));
    for (const auto& o : file["objects"]) visit(visit, o);
    return files;
}

// Every frame of every file, as pixels.
std::vector<std::vector<std::uint32_t>> framePixels(AssetStore& assets, const std::set<std::string>& files) {
    std::vector<std::vector<std::uint32_t>> frames;
    for (const auto& file : files) {
        std::string error;
        int count = assets.spriteFrameCount(file, error);
        EXPECT_GT(count, 0) << file << ": " << error;
        for (int i = 0; i < count; ++i) {
            // Frame 0 is asked for by the bare file name, later ones as file:1, file:2 and so on.
            SpriteRef s = assets.sprite(i == 0 ? file : file + ":" + std::to_string(i), error);
            EXPECT_TRUE(s) << file << ":" << i << ": " << error;
            if (s) frames.push_back(s->rgba);
        }
    }
    return frames;
}

TEST(ContentArt, EveryLevelsFloorsWallsAndDoorsShareNoPictureWithAnotherLevel) {
    AssetStore assets(kContent);
    const char* levels[] = {"level1.json", "level2.json", "level3.json"};
    std::map<std::string, std::vector<std::vector<std::uint32_t>>> pixels;
    for (const char* level : levels) {
        std::set<std::string> files = roomSpriteFiles(level);
        // With few or no files the comparison below would pass without showing anything.
        ASSERT_GE(files.size(), 3u) << level << " names too few floor, wall and door sprites";
        pixels[level] = framePixels(assets, files);
    }
    for (const char* a : levels)
        for (const char* b : levels) {
            // Takes each pair once, so 3 of the 9 combinations remain and no level is compared
            // with itself. The std::string makes this a comparison of text, not of pointers.
            if (std::string(a) >= b) continue;
            for (const auto& pa : pixels[a])
                for (const auto& pb : pixels[b]) EXPECT_NE(pa, pb) << a << " and " << b << " draw a tile alike";
        }
}

// Every "sprites/..." or "sounds/..." path in the scenes, templates and the front end's stock art.
std::set<std::string> namedAssets() {
    std::set<std::string> named;
    // A frame suffix after the extension stays out of the match, so all frames count as their one
    // file. Names holding other characters, such as a hyphen, are not matched.
    const std::regex path(R"(((?:sprites|sounds)/[A-Za-z0-9_/]+\.(?:sprite|sound)))");
    auto scan = [&](const fs::path& root, const char* extension) {
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == extension) {
                // Kept in a named variable because the regex iterators point into it for the whole
                // loop.
                std::string text = readAll(e.path());
                for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it)
                    named.insert((*it)[1]);
            }
    };
    scan(kContent / "scenes", ".json");
    scan(kContent / "templates", ".json");
    // The sources are searched as plain text, so a path inside a code comment counts as named too.
    scan(kSources, ".cpp");
    return named;
}

TEST(ContentArt, EverySpriteAndSoundIsUsedAndEveryOneNamedExists) {
    std::set<std::string> named = namedAssets();
    std::set<std::string> present;
    for (const char* folder : {"sprites", "sounds"})
        for (const auto& e : fs::recursive_directory_iterator(kContent / folder)) {
            auto ext = e.path().extension();
            // Paths are stored relative to content/ and with forward slashes, to equal the form
            // the regex collects.
            if (e.is_regular_file() && (ext == ".sprite" || ext == ".sound"))
                present.insert(fs::relative(e.path(), kContent).generic_string());
        }
    ASSERT_FALSE(present.empty());
    for (const auto& file : present) EXPECT_TRUE(named.count(file)) << file << " is used by no scene or template";
    for (const auto& file : named) EXPECT_TRUE(present.count(file)) << file << " is named but not in content/";
}

// The opaque colours of every frame of a sprite file.
std::set<std::uint32_t> opaqueColours(AssetStore& assets, const std::string& file) {
    std::set<std::uint32_t> colours;
    for (const auto& frame : framePixels(assets, {file}))
        for (std::uint32_t p : frame)
            if (p >> 24 != 0) colours.insert(p);
    return colours;
}

// The outline every sprite shares, K #1a1423 (0xAABBGGRR).
constexpr std::uint32_t kOutline = 0xFF23141Au;

// Gold is the coins' alone: nothing that hurts the character (hazards, enemy and boss shots,
// explosions) has a pixel of a coin's colours other than the outline that every sprite shares,
// so that a player collecting coins never walks into a hazard that looks like one.
TEST(ContentArt, NoHazardOrShotWearsACoinsGold) {
    AssetStore assets(kContent);
    std::set<std::uint32_t> gold = opaqueColours(assets, "sprites/coin.sprite");
    gold.erase(kOutline);
    ASSERT_GE(gold.size(), 2u) << "the coin's own colours are read";
    const char* harmful[] = {
        "sprites/spikes.sprite",        "sprites/falling_spike.sprite", "sprites/fire.sprite",
        "sprites/mud.sprite",           "sprites/enemy_shot.sprite",    "sprites/explosion.sprite",
        "sprites/level2/axe.sprite",    "sprites/level2/bomb.sprite",   "sprites/level3/circle.sprite",
        "sprites/level3/bubble.sprite",
    };
    for (const char* file : harmful)
        for (std::uint32_t c : opaqueColours(assets, file))
            EXPECT_FALSE(gold.contains(c)) << file << " has the coins' colour 0x" << std::hex << c;
}

// A sprite renderer as level data names it: its sprite file and its tint.
struct Look {
    std::string sprite;
    std::uint32_t tint = 0xFFFFFFFFu;  // 0xAABBGGRR
};

std::uint32_t hexColour(const std::string& text) {
    std::uint32_t rgb = static_cast<std::uint32_t>(std::stoul(text.substr(1, 6), nullptr, 16));
    return 0xFF000000u | (rgb >> 16) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

Look lookOf(const nlohmann::json& renderer) {
    const nlohmann::json& f = renderer["fields"];
    Look look{f["sprite"].get<std::string>()};
    look.sprite = look.sprite.substr(0, look.sprite.find(':'));
    if (f.contains("color")) look.tint = hexColour(f["color"]);
    return look;
}

// The first sprite renderer of a template, depth first.
Look templateLook(const std::string& file) {
    Look found;
    auto visit = [&](auto& self, const nlohmann::json& o) -> void {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (found.sprite.empty() && c.value("kind", "") == "SpriteRenderer") found = lookOf(c);
        for (const auto& child : o.value("children", nlohmann::json::array())) self(self, child);
    };
    visit(visit, nlohmann::json::parse(readAll(kContent / "templates" / file))["object"]);
    return found;
}

// The looks of a level's floors (objects named "Floor").
std::vector<Look> floorLooks(const std::string& scene) {
    std::vector<Look> floors;
    auto visit = [&](auto& self, const nlohmann::json& o) -> void {
        if (o.value("name", "") == "Floor")
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("kind", "") == "SpriteRenderer") floors.push_back(lookOf(c));
        for (const auto& child : o.value("children", nlohmann::json::array())) self(self, child);
    };
    const nlohmann::json file = nlohmann::json::parse(readAll(kContent / "scenes" / scene));
    for (const auto& o : file["objects"]) visit(visit, o);
    return floors;
}

struct Rgb {
    double r, g, b;
};

Rgb tinted(std::uint32_t pixel, std::uint32_t tint) {
    auto channel = [&](int shift) { return ((pixel >> shift) & 0xFFu) * ((tint >> shift) & 0xFFu) / (255.0 * 255.0); };
    return {channel(0), channel(8), channel(16)};
}

// The distance of two sRGB colours as the eye sees it: CIE 1976 delta E in L*a*b* (D65); about 2
// is the least a viewer notices, 50 and more reads at a glance.
struct Lab {
    double l, a, b;
};
Lab labOf(Rgb c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
           z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double deltaE(Rgb p, Rgb q) {
    Lab a = labOf(p), b = labOf(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// A floor's average colour over all of its frames.
Rgb averageColour(AssetStore& assets, const Look& floor) {
    Rgb sum{0, 0, 0};
    double n = 0;
    for (const auto& frame : framePixels(assets, {floor.sprite}))
        for (std::uint32_t p : frame)
            if (p >> 24 != 0) {
                Rgb c = tinted(p, floor.tint);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++n;
            }
    return n > 0 ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

// How well a shot stands out on a floor: the largest distance from the floor's average colour of
// any of its own colours that covers at least a tenth of it (not the outline, which every sprite
// has: a dark shot on a dark floor is a dark blot whatever its rim).
double standOut(AssetStore& assets, const Look& shot, Rgb floor) {
    std::map<std::uint32_t, int> counts;
    int opaque = 0;
    for (const auto& frame : framePixels(assets, {shot.sprite}))
        for (std::uint32_t p : frame)
            if (p >> 24 != 0) ++counts[p], ++opaque;
    counts.erase(kOutline);
    double best = 0;
    for (const auto& [colour, count] : counts)
        if (count * 10 >= opaque) best = std::max(best, deltaE(tinted(colour, shot.tint), floor));
    return best;
}

// Every shot and thrown hazard of a level stands out against every floor of that level: the
// player dodges what it sees.
TEST(ContentArt, EveryShotStandsOutOnEveryFloorOfItsLevel) {
    AssetStore assets(kContent);
    const std::vector<std::string> everywhere = {"player_shot.json", "enemy_shot.json"};
    const std::map<std::string, std::vector<std::string>> levels = {
        {"level1.json", everywhere},
        {"level2.json",
         {"player_shot.json", "enemy_shot.json", "level2/boss_shot.json", "level2/bad_genie_shot.json",
          "level2/good_genie_shot.json", "level2/toff_bomb.json"}},
        {"level3.json", {"player_shot.json", "enemy_shot.json", "level3/bubble.json", "level3/circle.json"}},
    };
    constexpr double kLeast = 30;  // delta E: plainly apart at a glance
    for (const auto& [scene, shots] : levels) {
        std::vector<Look> floors = floorLooks(scene);
        ASSERT_FALSE(floors.empty()) << scene << " has no floor";
        for (const std::string& shotFile : shots) {
            Look shot = templateLook(shotFile);
            ASSERT_FALSE(shot.sprite.empty()) << shotFile;
            for (const Look& floor : floors) {
                double seen = standOut(assets, shot, averageColour(assets, floor));
                EXPECT_GE(seen, kLeast) << shotFile << " on " << floor.sprite << " in " << scene;
            }
        }
    }
    // The rule's own check: the boss's shot darkened to the mine's own grey would not pass.
    Look dark = templateLook("level2/boss_shot.json");
    dark.tint = hexColour("#505050");
    double worst = 1000;
    for (const Look& floor : floorLooks("level2.json"))
        worst = std::min(worst, standOut(assets, dark, averageColour(assets, floor)));
    EXPECT_LT(worst, kLeast) << "a shot darkened to the floor's grey is refused";
}

}  // namespace
}  // namespace dustup

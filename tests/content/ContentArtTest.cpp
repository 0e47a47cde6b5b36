// The art in content/: each level looks like itself, and no picture or tune is left unused
// or named without being there.
#include <gtest/gtest.h>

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
const fs::path kSources = fs::path(DUSTUP_CONTENT_DIR).parent_path() / "src";

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sprite files that a level's floors, walls and doors (objects so named) draw.
std::set<std::string> roomSpriteFiles(const std::string& scene) {
    std::set<std::string> files;
    auto visit = [&](auto& self, const nlohmann::json& o) -> void {
        std::string name = o.value("name", "");
        bool part = name == "Floor" || name.find("Wall") != std::string::npos || name.rfind("Door", 0) == 0;
        if (part && o.contains("components"))
            for (const auto& c : o["components"])
                if (c.value("kind", "") == "SpriteRenderer" && c.contains("fields") && c["fields"].contains("sprite")) {
                    std::string path = c["fields"]["sprite"];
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
        ASSERT_GE(files.size(), 3u) << level << " names too few floor, wall and door sprites";
        pixels[level] = framePixels(assets, files);
    }
    for (const char* a : levels)
        for (const char* b : levels) {
            if (std::string(a) >= b) continue;
            for (const auto& pa : pixels[a])
                for (const auto& pb : pixels[b]) EXPECT_NE(pa, pb) << a << " and " << b << " draw a tile alike";
        }
}

// Every "sprites/..." or "sounds/..." path in the scenes, templates and the front end's stock art.
std::set<std::string> namedAssets() {
    std::set<std::string> named;
    const std::regex path(R"(((?:sprites|sounds)/[A-Za-z0-9_/]+\.(?:sprite|sound)))");
    auto scan = [&](const fs::path& root, const char* extension) {
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == extension) {
                std::string text = readAll(e.path());
                for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it)
                    named.insert((*it)[1]);
            }
    };
    scan(kContent / "scenes", ".json");
    scan(kContent / "templates", ".json");
    scan(kSources, ".cpp");
    return named;
}

TEST(ContentArt, EverySpriteAndSoundIsUsedAndEveryOneNamedExists) {
    std::set<std::string> named = namedAssets();
    std::set<std::string> present;
    for (const char* folder : {"sprites", "sounds"})
        for (const auto& e : fs::recursive_directory_iterator(kContent / folder)) {
            auto ext = e.path().extension();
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

// Gold is the coins' alone: nothing that hurts the character (hazards, enemy and boss shots,
// explosions) has a pixel of a coin's colours other than the outline that every sprite shares,
// so that a player collecting coins never walks into a hazard that looks like one.
TEST(ContentArt, NoHazardOrShotWearsACoinsGold) {
    AssetStore assets(kContent);
    std::set<std::uint32_t> gold = opaqueColours(assets, "sprites/coin.sprite");
    gold.erase(0xFF23141Au);  // the outline, K #1a1423 (0xAABBGGRR)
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

}  // namespace
}  // namespace dustup

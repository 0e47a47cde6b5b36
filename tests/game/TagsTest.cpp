// The game's tags: each constant is the exact text level data gives, and every tag the content
// gives is one of them or the runtime's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Tags.h"
#include "platform/core/Object.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"

namespace dustup {
namespace {

namespace fs = std::filesystem;

// Holds the constant's address rather than a copy, so that the list test can check both the text
// behind it and that tags::all points at this very constant.
struct Named {
    const Tag* tag;
    const char* text;
};

// In the order of tags::all.
const Named kTags[] = {
    {&tags::Player, "Player"},
    {&tags::PlayerBullet, "PlayerBullet"},
    {&tags::Enemy, "Enemy"},
    {&tags::EnemyBullet, "EnemyBullet"},
    {&tags::Wall, "Wall"},
    {&tags::Spider, "Spider"},
    {&tags::BossCrocodile, "BossCrocodile"},
    {&tags::Crocodile, "Crocodile"},
    {&tags::ToffCowboy, "ToffCowboy"},
    {&tags::Sheriff, "Sheriff"},
    {&tags::SheriffSpider, "SheriffSpider"},
    {&tags::Axe, "Axe"},
    {&tags::Circle, "Circle"},
    {&tags::EaterUp, "EaterUp"},
    {&tags::EaterDown, "EaterDown"},
    {&tags::EnemyBoss1, "EnemyBoss1"},
    {&tags::BossRoom, "BossRoom"},
    {&tags::Bubble, "Bubble"},
};

TEST(GameTags, EachConstantIsItsTextAndTheListHoldsEveryOne) {
    // Stops the test on a mismatch, since the loop below indexes tags::all by positions in kTags
    // and would read past the end of a shorter list.
    ASSERT_EQ(std::size(tags::all), std::size(kTags));
    for (std::size_t i = 0; i < std::size(kTags); ++i) {
        SCOPED_TRACE(kTags[i].text);
        EXPECT_EQ(kTags[i].tag->name(), kTags[i].text);
        EXPECT_TRUE(*kTags[i].tag == Tag(kTags[i].text)) << "one record per name";
        // Compares addresses, so the two lists must agree in order as well as in content: a new
        // tag goes at the same place in both.
        EXPECT_EQ(tags::all[i], kTags[i].tag);
    }
}

// The tag of every object of every scene and template file of content/, with a file giving it.
std::map<std::string, std::string> contentTags() {
    AssetStore assets(DUSTUP_CONTENT_DIR);
    LevelLoader loader(assets);
    std::map<std::string, std::string> found;
    // A lambda cannot name itself, so it is handed itself as `self` to walk down the children. The
    // written return type is needed because the body calls `self` before a type could be deduced.
    auto visit = [&](auto& self, const Object& o, const std::string& file) -> void {
        // emplace keeps the first file met for a tag and ignores later ones. Directory order is
        // unspecified, so the file is just one example for the failure message.
        found.emplace(o.tag.name(), file);
        for (const auto& child : o.children()) self(self, *child, file);
    };
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(DUSTUP_CONTENT_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::string file = fs::relative(e.path(), DUSTUP_CONTENT_DIR).generic_string();
            std::vector<LevelProblem> problems;
            // Made a std::string because comparing the bare pointer with a literal would compare
            // addresses. A scene has a list of roots to visit, a template just one.
            if (std::string(folder) == "scenes") {
                StagedSceneRef scene = loader.scene(file, problems);
                if (scene)
                    for (const auto& root : scene->roots) visit(visit, *root, file);
            } else if (TemplateRef t = loader.templateFile(file, problems)) {
                visit(visit, *t->root, file);
            }
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(problems.empty()) << file << ": " << problems.front().text();
        }
    return found;
}

TEST(GameTags, TheContentGivesOnlyKnownTagsAndEveryGameTagIsGiven) {
    // The untagged name and the main camera's tag are not looked up in tags::all, so they are
    // added by hand.
    std::set<std::string> known{Tag().name(), mainCameraTag().name()};
    for (const Tag* t : tags::all) known.insert(t->name());
    const std::map<std::string, std::string> given = contentTags();
    // Two directions: a misspelt tag in the content fails here, and a constant that no object
    // carries fails in the next loop.
    for (const auto& [tag, file] : given) EXPECT_TRUE(known.count(tag)) << file << " gives the unknown tag " << tag;
    for (const Tag* t : tags::all) EXPECT_TRUE(given.count(t->name())) << "no object of content/ carries " << t->name();
}

}  // namespace
}  // namespace dustup

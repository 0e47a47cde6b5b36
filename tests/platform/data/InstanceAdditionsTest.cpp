// Instances that add components and children to their template's objects: the built tree is the
// one a scene that wrote it out in full would give, and every mistake is told with its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "interface/UIMainMenu.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "support/Harness.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// A panel with two buttons; the levels fill in what lies between and after them.
const char* const kPanel = R"({"object": {"name": "Panel", "children": [
  {"name": "First", "components": [{"kind": "Probe", "fields": {"label": "First"}}]},
  {"name": "Last", "components": [{"kind": "Probe", "fields": {"label": "Last"}}]}
]}})";

// A content folder of its own holding templates/panel.json (and any other template written).
struct Content {
    // Named after the process, so two of these alive at once in one program would share and wipe
    // the same folder.
    fs::path root = fs::temp_directory_path() / ("dustup-additions-" + std::to_string(::getpid()));
    std::unique_ptr<AssetStore> assets;
    // Held by pointer so that it can be built after the panel is written, and ended before the
    // store it was given.
    std::unique_ptr<LevelLoader> levels;
    std::vector<LevelProblem> problems;

    Content() {
        fs::remove_all(root);
        write("panel.json", kPanel);
        assets = std::make_unique<AssetStore>(root);
        levels = std::make_unique<LevelLoader>(*assets);
    }
    // The loader goes first, while the store and the folder are still there; the store itself ends
    // after this body with the other members.
    ~Content() {
        levels.reset();
        fs::remove_all(root);
    }
    // The file goes into templates/ whatever its name, and replaces one already written under that
    // name.
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories(root / "templates");
        std::ofstream(root / "templates" / name) << text;
    }
    // Problems pile up from call to call, as nothing here clears them. A test that reads several
    // scenes sees the problems of all of them in one list.
    StagedSceneRef scene(const std::string& text) { return levels->sceneFromText(text, "test.json", problems); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& p : problems) out.push_back(p.text());
        return out;
    }
};

// Direct children only, in the order the object keeps them, so a test can check places as well as
// names.
std::vector<std::string> childNames(const Object& o) {
    std::vector<std::string> names;
    for (const auto& c : o.children()) names.push_back(c->name);
    return names;
}

}  // namespace

TEST(InstanceAdditions, ChildrenAndComponentsTakeTheirPlacesInTheCopyOnly) {
    Content c;
    // The overrides build on one another in the order written. End goes after Last, then Middle
    // and Middle2 go in before Last, which gives First, Middle, Middle2, Last, End. The two
    // overrides after that name objects which exist only because of the second one.
    StagedSceneRef scene = c.scene(R"({"objects": [
      {"name": "Menu"},
      {"instance": "templates/panel.json", "overrides": [
        {"object": "", "children": [{"name": "End", "components": [{"kind": "Probe", "fields": {"label": "End"}}]}]},
        {"children": [{"name": "Middle", "components": [{"kind": "Probe", "fields": {"label": "Middle"}}]},
                      {"name": "Middle2"}], "before": "Last"},
        {"object": "Middle2", "components": [{"kind": "UIMainMenu", "fields": {"creditsPanel": "Panel/Middle",
                                                                               "levelSelectPanel": "Menu"}}]},
        {"object": "Middle", "kind": "Probe", "fields": {"value": 7}}
      ]},
      {"instance": "templates/panel.json", "name": "Plain"}
    ]})");
    ASSERT_TRUE(scene) << ::testing::PrintToString(c.messages());
    // The trace is reached through the kind and not through one probe, so it is emptied before
    // building and then lists only this scene's events.
    test::Probe::trace().clear();
    test::Harness h;
    buildScene(*scene, h.world());

    Object* panel = h.world().find("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(childNames(*panel), (std::vector<std::string>{"First", "Middle", "Middle2", "Last", "End"}));
    EXPECT_EQ(childNames(*h.world().find("Plain")), (std::vector<std::string>{"First", "Last"}))
        << "another instance of the template is as the template is";
    // Asks the same loader for the template after the scene is built, to see that the additions
    // went into the copy and not into the template's own tree.
    TemplateRef t = c.levels->templateFile("templates/panel.json", c.problems);
    ASSERT_TRUE(t);
    EXPECT_EQ(childNames(*t->root), (std::vector<std::string>{"First", "Last"}));

    // Created in their places: the order of the tree is the order of creation.
    auto created = test::Probe::traceOf("");
    std::vector<std::string> creates;
    // The trace may hold other events, so only the creations are kept. Menu and Middle2 carry no
    // Probe and therefore do not appear in the list.
    for (const auto& e : created)
        if (e.ends_with(".create")) creates.push_back(e);
    EXPECT_EQ(creates, (std::vector<std::string>{"First.create", "Middle.create", "Last.create", "End.create",
                                                 "First.create", "Last.create"}));
    // Values in an addition are read as the scene's own; a later override reaches an added object.
    auto menu = h.world().find("Panel/Middle2")->getComponent<UIMainMenu>();
    ASSERT_TRUE(menu);
    // The path in the field starts at the top of the scene and leads to an object which an earlier
    // override added.
    EXPECT_EQ(menu->creditsPanel.get(), h.world().find("Panel/Middle"));
    EXPECT_EQ(menu->levelSelectPanel.get(), h.world().find("Menu"));
    EXPECT_EQ(h.world().find("Panel/Middle")->getComponent<test::Probe>()->value, 7);
}

TEST(InstanceAdditions, MistakesAreAllToldWithTheirLines) {
    Content c;
    StagedSceneRef scene = c.scene(R"({"objects": [
      {"instance": "templates/panel.json", "overrides": [
        {"object": "Frist", "components": [{"kind": "Probe"}]},
        {"children": [{"name": "Middle"}], "before": "Lats"},
        {"children": [{"name": "Last"}]},
        {"object": "First", "components": [{"kind": "Nope"}, {"kind": "GunShooting"}]},
        {"object": "First", "kind": "Probe", "before": "Last"},
        {"children": {"name": "Middle"}},
        {"children": [{"name": "Extra"}], "before": 3},
        {"kind": "Probe", "components": []}
      ]}
    ]})");
    // One mistake is enough to refuse the scene, yet reading goes on so that the rest are told as
    // well.
    EXPECT_FALSE(scene);
    EXPECT_EQ(c.messages(),
              (std::vector<std::string>{
                  "test.json:3: Panel: no object 'Frist' in the instance; did you mean 'First'?",
                  "test.json:4: Panel: before: no child 'Lats' here; did you mean 'Last'?",
                  "test.json:5: Panel/Last: another object under 'Panel' has this name",
                  "test.json:6: Panel/First: unknown component kind 'Nope'",
                  "test.json:7: Panel/First: \"before\" places added \"children\"",
                  "test.json:8: Panel: children: expected a list",
                  "test.json:9: Panel: before: expected a child's name, got a number",
                  "test.json:10: Panel: an override is {\"object\": path in the instance, and \"kind\": kind "
                  "with \"fields\": {...}, or \"components\": [...], or \"children\": [...]}",
                  "test.json:6: Panel/First: GunShooting.bullet must be given",
                  "test.json:6: Panel/First: GunShooting.bulletPos must be given",
              }))
        << "the required references of an added component are checked with the rest";
}

TEST(InstanceAdditions, ChildrenAddedDeepInATemplateKeepTheNestingLimit) {
    Content c;
    // N0 holding N1 ... holding N(levels-1), which holds `inside`.
    auto chain = [](int levels, const std::string& name, const std::string& inside = "") {
        std::string text, path;
        // Works from the deepest object outwards, wrapping what is there so far. Only the first
        // round finds the text empty, so `inside` lands in the innermost object. chain(2, "A")
        // gives A0 holding A1, and the path "A0/A1".
        for (int i = levels - 1; i >= 0; --i) {
            std::string below = text.empty() ? inside : text;
            text = "{\"name\": \"" + name + std::to_string(i) + "\"" +
                   (below.empty() ? "" : ", \"children\": [" + below + "]") + "}";
        }
        for (int i = 0; i < levels; ++i) path += std::string(path.empty() ? "" : "/") + name + std::to_string(i);
        return std::pair{text, path};
    };
    // Sixty objects deep, through an instance inside the template (a file nests at most 64 JSON levels).
    c.write("lower.json", "{\"object\": " + chain(30, "U").first + "}");
    c.write("deep.json", "{\"object\": " + chain(30, "T", R"({"instance": "templates/lower.json"})").first + "}");
    // Paths in an override start below the instance's root, so the three characters "T0/" are cut
    // off. What is left runs from T1 through T29 and U0 to U29, the deepest object.
    std::string bottom = chain(30, "T").second.substr(3) + "/" + chain(30, "U").second;
    auto adding = [&](int levels) {
        return "{\"objects\": [{\"instance\": \"templates/deep.json\", \"overrides\": [{\"object\": \"" + bottom +
               "\", \"children\": [" + chain(levels, "A").first + "]}]}]}";
    };
    // 60 objects and 4 added make 64, which is allowed; 5 added make 65.
    EXPECT_TRUE(c.scene(adding(4))) << "64 levels in all: " << ::testing::PrintToString(c.messages());
    EXPECT_FALSE(c.scene(adding(5)));
    // The list covers both scenes, so a single message also shows that the first one raised none.
    EXPECT_EQ(c.messages(),
              (std::vector<std::string>{
                  "test.json:1: T0: objects nest more than 64 deep with the children this instance adds"}));
}

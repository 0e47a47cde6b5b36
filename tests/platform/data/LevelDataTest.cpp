/*
 * Feeds scene and template texts to a LevelLoader and checks both what it builds and what it
 * refuses. A text that loads gives a staged scene or a template, which buildScene or spawn then
 * copies into a harness world, where the tests look objects up by path. A text that does not load
 * gives a null result and a list of problems, compared word for word with file, line, object path
 * and hint. Tests that need broken files write their own content folder in the temporary
 * directory, and the final test uses one to check palette lookup for sprites.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/CurrencyManager.h"
#include "interface/UIMainMenu.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "player/GunShooting.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// A loader over the game's content folder (for its sprites and templates) reading texts.
struct Loader {
    // Declared before levels, which is built from it.
    AssetStore assets{DUSTUP_CONTENT_DIR};
    LevelLoader levels{assets};
    // Kept from one load to the next, so a test that loads twice clears it in between.
    std::vector<LevelProblem> problems;

    StagedSceneRef scene(const std::string& text) { return levels.sceneFromText(text, "test.json", problems); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& p : problems) out.push_back(p.text());
        return out;
    }
};

// Menu stands before the Canvas it points to, and the Open button points back at Menu, so
// references must resolve in both directions. Three things start switched off in different ways: a
// component by enabled, an object by active and a button by interactable.
const char* const kMenu = R"({
  "objects": [
    {
      "name": "Menu",
      "components": [
        {"kind": "UIMainMenu", "fields": {"characterSelectPanel": "Canvas/CharacterPanel",
                                          "creditsPanel": "Canvas/CharacterPanel", "levelSelectPanel": "Canvas"}},
        {"kind": "CurrencyManager", "enabled": false, "fields": {"currentCoins": 7}}
      ]
    },
    {
      "name": "Canvas",
      "position": [10, 20],
      "children": [
        {"name": "CharacterPanel", "active": false, "rotation": 90, "scale": [2, 3],
         "components": [{"kind": "CurrencyManager", "fields": {"enemiesKilled": 3}}]},
        {"name": "Open", "tag": "UI",
         "components": [{"kind": "Button", "fields": {"interactable": false, "size": [200, 50],
             "onClick": [{"object": "Menu", "kind": "UIMainMenu", "operation": "CharacterSelectPanelOpen"}]}}]}
      ]
    }
  ]
})";

}  // namespace

TEST(LevelData, SceneBuildsObjectsFieldsAndReferencesAndCreatesSwitchedOffObjectsLater) {
    Loader l;
    StagedSceneRef scene = l.scene(kMenu);
    // Fatal, because the next step dereferences scene; on failure the loader's own messages say
    // why.
    ASSERT_TRUE(scene) << ::testing::PrintToString(l.messages());
    test::Harness h;
    std::vector<Object*> roots = buildScene(*scene, h.world());
    ASSERT_EQ(roots.size(), 2u);

    // A path starts at a root's name and goes down by child names. It finds objects that are
    // switched off too.
    Object* panel = h.world().find("Canvas/CharacterPanel");
    Object* open = h.world().find("Canvas/Open");
    ASSERT_TRUE(panel && open);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(panel->created()) << "switched off in the file: created when first switched on";
    EXPECT_EQ(open->tag, "UI");
    // The panel gives no position of its own, so the 10 is that of its parent Canvas. Its scale
    // lists two numbers, which leaves z at 1.
    EXPECT_NEAR(panel->transform.position().x, 10, 1e-5);
    EXPECT_NEAR(panel->transform.localRotation().angleZ(), 90, 1e-3);
    EXPECT_NEAR(panel->transform.localScale().y, 3, 1e-6);
    EXPECT_NEAR(panel->transform.localScale().z, 1, 1e-6);

    auto menu = h.world().find("Menu")->getComponent<UIMainMenu>();
    EXPECT_EQ(menu->characterSelectPanel.get(), panel) << "references name the objects of the world, not the file's";
    auto purse = h.world().find("Menu")->getComponent<CurrencyManager>();
    EXPECT_EQ(purse->currentCoins, 7);
    EXPECT_FALSE(purse->enabled());

    auto button = open->getComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_NEAR(button->size.x, 200, 1e-6);
    ASSERT_EQ(button->onClick.size(), 1u);
    // press() runs the action although the button is not interactable. It calls
    // CharacterSelectPanelOpen on Menu, which switches the panel on, and that first switching on
    // creates it with the fields from the text.
    button->press();
    EXPECT_TRUE(panel->activeSelf()) << "the press action runs the named operation";
    EXPECT_TRUE(panel->created());
    EXPECT_EQ(panel->getComponent<CurrencyManager>()->enemiesKilled, 3);

    // A second build of the same staged scene is a fresh set of objects.
    test::Harness other;
    // The panel of the first world is switched on by now. Finding it off here shows that the press
    // changed only that world's copy and not the staged scene.
    buildScene(*scene, other.world());
    EXPECT_FALSE(other.world().find("Canvas/CharacterPanel")->activeSelf());
}

// Runs one bad and one good scene over the same template, then looks at the template itself. An
// override names a component kind, and optionally an object below the instance's root.
TEST(LevelData, TemplateInstancesTakeOverridesWithoutChangingTheTemplate) {
    Loader l;
    StagedSceneRef scene = l.scene(R"({
      "objects": [
        {"instance": "templates/pistol.json", "name": "Slow"},
        {"instance": "templates/pistol.json", "name": "Fast", "position": [3, 0], "active": false,
         "overrides": [{"kind": "GunShooting", "fields": {"timeBetFire": 0.05, "weaponName": "Quick"}},
                       {"object": "Muzzle", "kind": "Transform-free", "fields": {}}]}
      ]
    })");
    ASSERT_FALSE(scene);
    ASSERT_EQ(l.messages().size(), 1u);
    EXPECT_EQ(l.messages()[0], "test.json:6: Fast/Muzzle: the template gives no Transform-free here");

    // Without this the earlier problem would still be in the list that later failures print.
    l.problems.clear();
    scene = l.scene(R"({
      "objects": [
        {"instance": "templates/pistol.json", "name": "Slow"},
        {"instance": "templates/pistol.json", "name": "Fast", "position": [3, 0],
         "overrides": [{"kind": "GunShooting", "fields": {"timeBetFire": 0.05, "weaponName": "Quick"}}]},
        {"name": "Holder", "components": [{"kind": "UIMainMenu", "fields": {"creditsPanel": "Fast/Muzzle"}}]}
      ]
    })");
    ASSERT_TRUE(scene) << ::testing::PrintToString(l.messages());
    test::Harness h;
    buildScene(*scene, h.world());
    auto slow = h.world().find("Slow")->getComponent<GunShooting>();
    auto fast = h.world().find("Fast")->getComponent<GunShooting>();
    // Slow has no overrides, so 0.3 and "Pistol" are the template's own values. Had the overrides
    // of Fast been written to the shared template, they could show up here.
    EXPECT_NEAR(slow->timeBetFire, 0.3f, 1e-6);
    EXPECT_EQ(slow->weaponName, "Pistol");
    EXPECT_NEAR(fast->timeBetFire, 0.05f, 1e-6);
    EXPECT_EQ(fast->weaponName, "Quick");
    EXPECT_NEAR(h.world().find("Fast")->transform.position().x, 3, 1e-6);
    // Each copy's muzzle reference points into that copy.
    EXPECT_EQ(fast->bulletPos.get(), h.world().find("Fast/Muzzle"));
    EXPECT_EQ(slow->bulletPos.get(), h.world().find("Slow/Muzzle"));
    // A plain object can refer to a part inside an instance. The path uses the name given to the
    // instance, as the template's own root name would not tell Slow from Fast.
    EXPECT_EQ(h.world().find("Holder")->getComponent<UIMainMenu>()->creditsPanel.get(), h.world().find("Fast/Muzzle"));
    // The template itself is as its file says.
    TemplateRef pistol = l.levels.templateFile("templates/pistol.json", l.problems);
    ASSERT_TRUE(pistol);
    EXPECT_EQ(pistol->root->getComponent<GunShooting>()->weaponName, "Pistol");
    // Its bullet is a template reference; spawning the gun gives a muzzle inside the copy.
    Ref<Object> spawned = h.world().spawn(*pistol, {0, 0, 0}, Quat::identity());
    // The two references of the gun behave differently on a copy. bulletPos names an object inside
    // the template, so it moves to the copy's own Muzzle, while bullet names another template and
    // keeps pointing to it.
    EXPECT_EQ(spawned->getComponent<GunShooting>()->bulletPos.get(), spawned->find("Muzzle"));
    EXPECT_EQ(spawned->getComponent<GunShooting>()->bullet->name, "templates/player_shot.json");
}

// Each object carries a different kind of mistake, and D/E alone leaves out references that its
// component must have. One bad line does not stop the loader from going on to the rest, so one run
// lists them all.
TEST(LevelData, EveryProblemOfAFileIsReportedAndNothingIsLoaded) {
    Loader l;
    StagedSceneRef scene = l.scene(R"({
  "objects": [
    {"name": "A", "components": [{"kind": "CurrencyManager", "fields": {"currentCoins": true}}]},
    {"name": "B", "colour": "red", "components": [{"kind": "Nope"}]},
    {"name": "C", "components": [{"kind": "UIMainMenu", "fields": {"creditsPanel": "A/Missing", "x": 1}}]},
    {"name": "D", "children": [{"name": "E", "components": [{"kind": "PlayerSelectManager"}]}]},
    {"instance": "templates/missing.json", "name": "F"}
  ]
})");
    EXPECT_FALSE(scene);
    // Objects and kinds first, then field values, then the references that must be given. A
    // template file that is not there is the problem of the line naming it.
    std::vector<std::string> got = l.messages();
    // Three problems come from the first pass, three from the second and six from the third. The
    // size check is fatal because the lines below index up to 11. The missing references fill
    // got[6] to got[11], of which the first and the last are compared.
    ASSERT_EQ(got.size(), 12u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "test.json:4: B: an object has no key 'colour'");
    EXPECT_EQ(got[1], "test.json:4: B: unknown component kind 'Nope'");
    EXPECT_EQ(got[2], "test.json:7: F: template 'templates/missing.json' does not load: there is no such file");
    EXPECT_EQ(got[3], "test.json:3: A: CurrencyManager.currentCoins: expected a whole number, got true or false");
    EXPECT_EQ(got[4], "test.json:5: C: UIMainMenu.creditsPanel: no object 'A/Missing' in the scene");
    EXPECT_EQ(got[5], "test.json:5: C: UIMainMenu has no field 'x'");
    EXPECT_EQ(got[6], "test.json:6: D/E: PlayerSelectManager.goodPlayer must be given");
    EXPECT_EQ(got[11], "test.json:6: D/E: PlayerSelectManager.angelGunButton must be given");
}

TEST(LevelData, AProblemIsToldOnceAtItsCauseWithWhatFollowsFromItCounted) {
    namespace fs = std::filesystem;
    // A folder of its own, so that the misspelt template stays out of the game's content.
    fs::path root = fs::path(::testing::TempDir()) / "dustup_cause";
    fs::create_directories(root / "templates");
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the loader reads it.
    std::ofstream(root / "templates/walker.json") << R"({"object": {"name": "Walker",
 "components": [{"kind": "CurrencyManager", "fields": {"currentCoin": 3}}], "children": [{"name": "Feet"}]}})";
    AssetStore assets(root);
    LevelLoader levels(assets);
    std::vector<LevelProblem> problems;
    // Two instances of the broken template, references into them, and a problem of its own.
    EXPECT_FALSE(levels.sceneFromText(R"({"objects": [
 {"instance": "templates/walker.json", "name": "One"},
 {"instance": "templates/walker.json", "name": "Two"},
 {"name": "Menu", "components": [{"kind": "UIMainMenu", "fields": {"characterSelectPanel": "One",
  "creditsPanel": "Two/Feet", "levelSelectPanel": "Menu"}}]},
 {"name": "Bank", "components": [{"kind": "CurencyManager"}]},
 {"instance": "templates/walkr.json", "name": "Three"}
]})",
                                      "test.json", problems));
    // The template's problem is expected under its path on disk, with forward slashes, while the
    // scene's problems carry the name passed in with the text.
    std::string walker = (root / "templates/walker.json").generic_string();
    // problemLines is given the whole list and counts followers at their cause. Instances One and
    // Two cannot load, and the references to One and Two/Feet have nothing to point to, which
    // makes the four. The misspellings at Bank and Three have causes of their own and keep their
    // own lines.
    EXPECT_EQ(problemLines(problems),
              (std::vector<std::string>{
                  walker + ":2: Walker: CurrencyManager has no field 'currentCoin'; did you mean 'currentCoins'? "
                           "(4 problems follow from it)",
                  "test.json:6: Bank: unknown component kind 'CurencyManager'; did you mean 'CurrencyManager'?",
                  "test.json:7: Three: template 'templates/walkr.json' does not load: there is no such file; did "
                  "you mean 'templates/walker.json'?"}));
}

// The wanted path has one letter too many. The hint gives the full path from the root, ready to
// paste into the field, and not just the child's name.
TEST(LevelData, AReferenceToNoObjectNamesAClosePath) {
    Loader l;
    EXPECT_FALSE(l.scene(R"({"objects": [
 {"name": "Menu", "components": [{"kind": "UIMainMenu", "fields": {"characterSelectPanel": "Canvas/CharacterPanell"}}]},
 {"name": "Canvas", "children": [{"name": "CharacterPanel"}]}]})"));
    EXPECT_EQ(l.messages(),
              (std::vector<std::string>{
                  "test.json:2: Menu: UIMainMenu.characterSelectPanel: no object 'Canvas/CharacterPanell' "
                  "in the scene; did you mean 'Canvas/CharacterPanel'?"}));
}

// The same text is loaded twice, first by a loader without a tag list and then by one that accepts
// only "Player".
TEST(LevelData, TagsOutsideTheAcceptedOnesAreProblemsOnlyWhenAsked) {
    const char* text = R"({
  "objects": [
    {"name": "Hero", "tag": "Player", "children": [{"name": "Shadow", "tag": "player"}]},
    {"instance": "templates/coin.json", "name": "Coin", "tag": "Loot"}
  ]
})";
    Loader any;
    StagedSceneRef scene = any.scene(text);
    ASSERT_TRUE(scene) << ::testing::PrintToString(any.messages());
    // The tag keeps its lower-case spelling; without a list it is not matched to "Player".
    EXPECT_EQ(scene->roots[0]->children()[0]->tag.name(), "player");
    // The tag written on an instance is the one that its root gets.
    EXPECT_EQ(scene->roots[1]->tag.name(), "Loot");

    Loader linted;
    // The list has to be set before the text is loaded. Tags are compared with case, so "player"
    // is refused but close enough for a hint, while "Loot" is near nothing and gets none.
    linted.levels.acceptOnlyTags({Tag("Player")});
    EXPECT_FALSE(linted.scene(text));
    EXPECT_EQ(linted.messages(), (std::vector<std::string>{"test.json:3: Hero/Shadow: unknown tag 'player'; did you "
                                                           "mean 'Player'?",
                                                           "test.json:4: Coin: unknown tag 'Loot'"}));
}

TEST(LevelData, MalformedJsonIsReportedAtItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         "test.json:3: malformed JSON: expected a key in quotes"},
        {"{\n  \"objects\": [\n\n  ", "test.json:4: malformed JSON: unexpected end of the text"},
        {"{\"objects\": [], \"objects\": []}", "test.json:1: malformed JSON: the key 'objects' appears twice"},
        {"{\"objects\": [{\"name\": \"A\nB\"}]}",
         "test.json:1: malformed JSON: a string is not closed before the end of the line"},
        {"[1, 2]", "test.json:1: a level-data file is a JSON object"},
        {"{\"objets\": []}", "test.json:1: unknown key 'objets' (a scene file has only \"objects\")"},
    };
    for (const Case& c : cases) {
        Loader l;
        EXPECT_FALSE(l.scene(c.text));
        // Fatal, so that front() below is not called on an empty list. Only the first problem is
        // compared.
        ASSERT_FALSE(l.problems.empty()) << c.text;
        EXPECT_EQ(l.problems.front().text(), c.message);
    }
}

// Template a holds an instance of b, and b one of a. Loading has to notice that a is already under
// way; otherwise it would not end.
TEST(LevelData, TemplateInstancesThatContainThemselvesAreALoop) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(::testing::TempDir()) / "dustup_loop";
    fs::create_directories(root / "templates");
    // Writes one file in a single statement, so the stream has closed and flushed it before a
    // loader can look for it.
    auto write = [&](const char* name, const char* text) { std::ofstream(root / "templates" / name) << text; };
    write("a.json", R"({"object": {"name": "A", "children": [{"instance": "templates/b.json"}]}})");
    write("b.json", R"({"object": {"name": "B", "children": [{"instance": "templates/a.json"}]}})");
    AssetStore assets(root);
    LevelLoader levels(assets);
    std::vector<LevelProblem> problems;
    EXPECT_FALSE(levels.templateFile("templates/a.json", problems));
    std::vector<std::string> got;
    // Takes each problem by itself, so the failure in a that follows from the loop in b shows as
    // an entry of its own.
    for (const auto& p : problems) got.push_back(p.text());
    std::string a = (root / "templates/a.json").generic_string(), b = (root / "templates/b.json").generic_string();
    // The loop is told in b, whose instance closes it by naming a again. The instances have no
    // name, so their template path stands in for it in the object path.
    EXPECT_EQ(got, (std::vector<std::string>{
                       a + ":1: A/templates/b.json: template 'templates/b.json' does not load",
                       b + ":1: B/templates/a.json: instances of template 'templates/a.json' form a loop"}));
}

// The action names its target as "Item", the root of the template, and both copies come from that
// same root. Presses on the second copy must therefore reach its own component: the counts 2, 0
// and 0 rule out both the first copy and the template as the target.
TEST(LevelData, SpawnedCopiesPressTheirOwnComponents) {
    Loader l;
    TemplateRef shopItem = l.levels.templateFromText(R"({"object": {
      "name": "Item",
      "components": [{"kind": "CurrencyManager"},
                     {"kind": "Button", "fields": {"onClick": [{"object": "Item", "kind": "CurrencyManager",
                                                                "operation": "EnemiesKilled"}]}}]
    }})",
                                                     "item.json", l.problems);
    ASSERT_TRUE(shopItem) << ::testing::PrintToString(l.messages());
    test::Harness h;
    Ref<Object> first = h.world().spawn(*shopItem, {0, 0, 0}, Quat::identity());
    Ref<Object> second = h.world().spawn(*shopItem, {1, 0, 0}, Quat::identity());
    second->getComponent<Button>()->press();
    second->getComponent<Button>()->press();
    EXPECT_EQ(second->getComponent<CurrencyManager>()->enemiesKilled, 2);
    EXPECT_EQ(first->getComponent<CurrencyManager>()->enemiesKilled, 0);
    EXPECT_EQ(shopItem->root->getComponent<CurrencyManager>()->enemiesKilled, 0);
}

TEST(SpriteFiles, APaletteIsFoundBesideTheFileElseInTheSpritesFolder) {
    // A sprite in a level's own folder uses the shared palette without a copy of it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dustup-palette-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test runs at the same time from writing over each
    // other's files.
    std::filesystem::create_directories(root / "sprites" / "level9");
    std::ofstream(root / "sprites" / "palette.txt") << "K #000000\n";
    // There is no palette.txt in level9, so this one is found only through the sprites folder
    // above it.
    std::ofstream(root / "sprites" / "level9" / "dot.sprite") << "use palette.txt\npixels\n  K.\n";
    std::ofstream(root / "sprites" / "level9" / "missing.sprite") << "use nowhere.txt\npixels\n  K\n";
    AssetStore assets(root);
    std::string error;
    SpriteRef dot = assets.sprite("sprites/level9/dot.sprite", error);
    ASSERT_TRUE(dot) << error;
    // The row is "K." after two blanks of indent. A width of 2 shows that the indent is not
    // counted as pixels.
    EXPECT_EQ(dot->width, 2);
    // The palette gives K no alpha, and the pixel comes out opaque, with alpha in the top byte.
    EXPECT_EQ(dot->rgba[0], 0xFF000000u);
    EXPECT_FALSE(assets.sprite("sprites/level9/missing.sprite", error));
    // Searches for the phrase instead of comparing the whole text, so the message may say more
    // around it.
    EXPECT_NE(error.find("cannot read palette 'nowhere.txt'"), std::string::npos) << error;
    std::filesystem::remove_all(root);
}

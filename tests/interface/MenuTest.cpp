/*
 * Drives the main menu and the character choice through four scenes built in code, with no scene
 * files. A scene builder makes the menu for index 0 and a level for any other index, and the tests
 * act on raw pointers that the builder fills in. A choice in the menu is kept as a number in
 * SelectCharacter's static record, which outlives the menu scene and is what PlayerSelectManager
 * goes by when a level starts. Scene loads are requests carried out at the end of a frame, so the
 * tests run frames between asking for a scene and looking at it.
 */
#include <gtest/gtest.h>

#include "interface/PlayerSelectManager.h"
#include "interface/SelectCharacter.h"
#include "interface/UIMainMenu.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// Stands for a character's own components: registers at creation, first one wins.
struct CharacterProbe : Component {
    static inline InstanceSlot<CharacterProbe> instance;
    // An object that stays switched off is not created, so this does not run for it. The slot
    // therefore shows which character really came into being.
    void onCreate() override { registerIfAbsent(instance, *this); }
};

// What the level data gave the six objects when the level starts: which are on.
struct LevelStart {
    bool good = false, amigo = false, angel = false;
    bool goodGun = false, amigoGun = false, angelGun = false;
};

// The four scenes, built in code: the menu (0) and three levels (1-3) with the three
// characters and their gun buttons.
struct Game {
    test::Harness h;
    // Read each time a level is built, so a test must set it before the load it is meant for.
    LevelStart levelStart;

    UIMainMenu* menu = nullptr;
    SelectCharacter* select = nullptr;
    Button* levelButton = nullptr;
    Object* characterPanel = nullptr;
    Object* creditsPanel = nullptr;
    Object* levelPanel = nullptr;

    // Both arrays use the order Good, Amigo, AngelEyes, so the character for choice code c sits at
    // index c - 1.
    Object* characters[3] = {};
    Object* gunButtons[3] = {};

    Game() {
        // The lambda holds this Game's address, so a Game must stay where it was constructed and
        // not be copied or moved.
        h.world().setSceneBuilder([this](World& w, int index) { index == 0 ? buildMenu(w) : buildLevel(w); });
        // Builds the menu at once, so the menu pointers are set when the constructor returns. The
        // components' first frame is still to come, and tests run it themselves.
        h.world().loadSceneNow(0);
    }

    void buildMenu(World& w) {
        Object& canvas = w.newObject("Canvas");
        characterPanel = &w.newObject("CharacterPanel", &canvas);
        creditsPanel = &w.newObject("CreditsPanel", &canvas);
        levelPanel = &w.newObject("LevelPanel", &canvas);
        // The panels start hidden, so a test that sees one active knows that an operation opened
        // it.
        for (Object* p : {characterPanel, creditsPanel, levelPanel}) p->setActive(false);
        Object& button = w.newObject("LevelButton", &canvas);
        // The touch test taps at exactly this point, so the two positions must change together.
        button.transform.setPosition({100, 100, 0});
        levelButton = &button.addComponent<Button>();
        // The button starts locked, and a character choice is what unlocks it.
        levelButton->interactable = false;

        menu = &canvas.addComponent<UIMainMenu>();
        menu->characterSelectPanel = characterPanel->ref();
        menu->creditsPanel = creditsPanel->ref();
        menu->levelSelectPanel = levelPanel->ref();
        select = &canvas.addComponent<SelectCharacter>();
        select->levelSelectButton = levelButton->self<Button>();
        select->levelSelectPanel = levelPanel->ref();
        // Created last, when the panels and references are in place, so the components have them
        // from their first step.
        w.create(canvas);
    }

    void buildLevel(World& w) {
        // The menu's components go with their scene, so these are cleared here and set again when
        // buildMenu next runs.
        menu = nullptr;
        select = nullptr;
        Object& level = w.newObject("Level");
        const char* names[3] = {"Good", "Amigo", "AngelEyes"};
        // The three characters come first and the gun buttons after them, so entry 3 + i belongs
        // to the same character as entry i.
        const bool on[6] = {levelStart.good,    levelStart.amigo,    levelStart.angel,
                            levelStart.goodGun, levelStart.amigoGun, levelStart.angelGun};
        for (int i = 0; i < 3; ++i) {
            characters[i] = &w.newObject(names[i], &level);
            characters[i]->addComponent<CharacterProbe>();
            // Set before the tree is created, so a character that the level data has off does not
            // register its probe unless the manager switches it on.
            characters[i]->setActive(on[i]);
            gunButtons[i] = &w.newObject(std::string(names[i]) + "Gun", &level);
            gunButtons[i]->setActive(on[3 + i]);
        }
        auto& m = level.addComponent<PlayerSelectManager>();
        m.goodPlayer = characters[0]->ref();
        m.AmigoPlayer = characters[1]->ref();
        m.AngelEyesPlayer = characters[2]->ref();
        m.goodGunButton = gunButtons[0]->ref();
        m.amigoGunButton = gunButtons[1]->ref();
        m.angelGunButton = gunButtons[2]->ref();
        w.create(level);
    }

    // Needs two frames: after the first the new scene is in place, and in the second its
    // components start and PlayerSelectManager's result can be read.
    void load(int index) {
        h.world().requestSceneLoad(index);
        h.frames(1);  // the load happens at the end of this frame
        h.frames(1);  // the new scene's first frame
    }

    // Which of the six objects are on: characters, then gun buttons.
    std::vector<bool> onNow() const {
        std::vector<bool> v;
        for (Object* o : characters) v.push_back(o->activeSelf());
        for (Object* o : gunButtons) v.push_back(o->activeSelf());
        return v;
    }
};

}  // namespace

DUSTUP_KIND(CharacterProbe) {}

TEST(SelectCharacter, AChoiceSetsItsCodeAndMakesTheLevelButtonInteractable) {
    const std::pair<const char*, int> choices[] = {{"GoodSelected", 1}, {"AmigoSelected", 2}, {"AngelEyesSelected", 3}};
    for (auto [op, code] : choices) {
        SCOPED_TRACE(op);
        // A new Game for each choice puts the code back to 0 and locks the button again, so no
        // case leans on the one before.
        Game g;
        g.h.frames(1);
        EXPECT_TRUE(SelectCharacter::instance == g.select);
        EXPECT_EQ(g.select->selectedCharacter, 0);
        (*Kind::of<SelectCharacter>()->operation(op))(*g.select);
        EXPECT_EQ(g.select->selectedCharacter, code);
        EXPECT_TRUE(g.levelButton->interactable);
    }
}

TEST(SelectCharacter, LevelButtonPressedByTouchOpensTheLevelPanel) {
    Game g;
    // The click is bound by operation name, so renaming LevelSelect without changing this string
    // would break the binding.
    g.levelButton->onClick.push_back({g.select->self<Component>(), "LevelSelect", nullptr, 0});
    g.h.frames(1);
    // Press and release fall in separate frames, so the input code sees both states of the finger.
    auto tap = [&] {
        g.h.down(0, 100, 100);
        g.h.frames(1);
        g.h.up(0);
        g.h.frames(1);
    };
    tap();
    EXPECT_FALSE(g.levelPanel->activeSelf());  // not interactable before a choice
    g.select->AngelEyesSelected();
    tap();
    EXPECT_TRUE(g.levelPanel->activeSelf());
}

TEST(SelectCharacter, LevelButtonsLoadTheirScenes) {
    const std::pair<void (SelectCharacter::*)(), int> buttons[] = {{&SelectCharacter::LevelOneSelect, 1},
                                                                   {&SelectCharacter::LevelTwoSelect, 2},
                                                                   {&SelectCharacter::LevelThreeSelect, 3}};
    for (auto [op, index] : buttons) {
        SCOPED_TRACE(index);
        Game g;
        g.h.frames(1);
        (g.select->*op)();
        // One frame is enough here because only the scene index is checked, not what the level's
        // components do once started.
        g.h.frames(1);
        EXPECT_EQ(g.h.world().sceneIndex(), index);
    }
}

TEST(PlayerSelectManager, LaterChoiceWinsAndOnlyTheChosenCharacterRegisters) {
    Game g;
    g.h.frames(1);
    g.select->AmigoSelected();
    g.select->GoodSelected();
    g.select->LevelOneSelect();
    // The first frame ends with the load and the second starts the level, as in load().
    g.h.frames(2);

    EXPECT_EQ(g.h.world().sceneIndex(), 1);
    EXPECT_FALSE(SelectCharacter::instance);  // the menu is gone, its record is not
    // The slot tests false once its component is destroyed, yet the record can still be read
    // through it. That is how code 1, from the later GoodSelected, reaches the level.
    EXPECT_EQ(SelectCharacter::instance->selectedCharacter, 1);
    EXPECT_EQ(g.onNow(), (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_TRUE(CharacterProbe::instance.alive());
    EXPECT_EQ(&CharacterProbe::instance->object(), g.characters[0]);
    EXPECT_FALSE(g.characters[1]->created());
    EXPECT_FALSE(g.characters[2]->created());
}

TEST(PlayerSelectManager, EachCodeSwitchesOnItsCharacterAndGunButtonOnly) {
    // Level data that has everything on: the manager must switch the others off.
    const LevelStart allOn{true, true, true, true, true, true};
    for (int code = 1; code <= 3; ++code) {
        SCOPED_TRACE(code);
        Game g;
        g.levelStart = allOn;
        g.h.frames(1);
        // Writes the code directly and passes over the menu operations, so this checks the
        // manager's reading of the code alone.
        g.select->selectedCharacter = code;
        g.load(2);
        std::vector<bool> expected(6, false);
        // For code 2 this sets entries 1 and 4, Amigo and his gun button, and leaves the other
        // four false.
        expected[code - 1] = expected[3 + code - 1] = true;
        EXPECT_EQ(g.onNow(), expected);
    }
}

TEST(PlayerSelectManager, NoChoiceLeavesTheObjectsAsTheLevelDataHasThem) {
    Game g;
    // This mix matches none of the patterns that codes 1 to 3 produce, so any switching by the
    // manager would show.
    g.levelStart = {true, false, true, false, true, false};
    g.h.frames(1);
    g.load(1);  // reached with code 0
    EXPECT_EQ(SelectCharacter::instance->selectedCharacter, 0);
    EXPECT_EQ(g.onNow(), (std::vector<bool>{true, false, true, false, true, false}));
}

TEST(PlayerSelectManager, ChoiceCarriesThroughLevelToLevelLoadsAndStartsAgainInTheMenu) {
    Game g;
    g.h.frames(1);
    g.select->AngelEyesSelected();
    // Three loads in a row without the menu: the code must still be 3 in the last level, although
    // the component that held it went with the first load.
    g.load(3);
    g.load(1);  // the level-three exit loads level one, never the menu
    g.load(2);
    EXPECT_EQ(g.onNow(), (std::vector<bool>{false, false, true, false, false, true}));

    g.load(0);
    ASSERT_NE(g.select, nullptr);
    EXPECT_TRUE(SelectCharacter::instance == g.select);  // the new menu's record replaced the old
    EXPECT_EQ(SelectCharacter::instance->selectedCharacter, 0);
    EXPECT_FALSE(g.levelButton->interactable);

    // The menu was left without a choice, so the level data must stand. Had code 3 survived,
    // AngelEyes would be on here instead of Amigo.
    g.levelStart = {false, true, false, false, true, false};
    g.load(1);
    EXPECT_EQ(g.onNow(), (std::vector<bool>{false, true, false, false, true, false}));
}

TEST(UIMainMenu, PanelsOpenAndClose) {
    Game g;
    g.h.frames(1);
    struct Case {
        void (UIMainMenu::*op)();
        Object* Game::*panel;
        bool on;
    };
    // The order matters: each close follows its own open on the same Game, so it has an open panel
    // to hide.
    const Case cases[] = {
        {&UIMainMenu::CharacterSelectPanelOpen, &Game::characterPanel, true},
        {&UIMainMenu::CloseCharacterPanel, &Game::characterPanel, false},
        {&UIMainMenu::CreditsPanelOpen, &Game::creditsPanel, true},
        {&UIMainMenu::CreditsPanelClose, &Game::creditsPanel, false},
    };
    for (const Case& c : cases) {
        (g.menu->*c.op)();
        EXPECT_EQ((g.*c.panel)->activeSelf(), c.on);
    }
    // The level panel is opened by SelectCharacter but closed by UIMainMenu, so both must refer to
    // the same object.
    g.select->LevelSelect();
    EXPECT_TRUE(g.levelPanel->activeSelf());
    g.menu->CloseLevelPanel();
    EXPECT_FALSE(g.levelPanel->activeSelf());
    EXPECT_FALSE(g.h.world().application().quitRequested());
    (*Kind::of<UIMainMenu>()->operation("QuitGame"))(*g.menu);
    EXPECT_TRUE(g.h.world().application().quitRequested());
}

TEST(UIMainMenu, MenuRunsAtTimeScaleOneAndTheBackKeyLeaves) {
    Game g;
    // The back key is handed over in the menu's first frame, not while the scene is built.
    EXPECT_FALSE(g.h.world().application().backKeyLeaves());
    g.h.frames(1);
    EXPECT_TRUE(g.h.world().application().backKeyLeaves());
    g.h.world().application().pressBackKey();
    EXPECT_TRUE(g.h.world().application().quitRequested());

    g.select->GoodSelected();
    g.load(1);
    // The time scale belongs to the harness's clock and not to a scene, so 0 would carry into the
    // menu if the menu did not set it to 1.
    g.h.time().setTimeScale(0);  // paused in the level
    g.h.frames(1);
    g.load(0);
    EXPECT_EQ(g.h.time().timeScale(), 1.0f);
}

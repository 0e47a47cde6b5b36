// The keyboard's and the controller's hands over the real content. Focus navigation: in every menu and panel, at a
// landscape and a portrait screen, each direction from each focus stop lands on the expected stop, and every stop can
// be reached from every other (no stop unreachable, none a trap). Then the keys and the pad through the input mapper:
// the focus shows on a key, moves, presses as a tap would (and the replay is told), hides on a click; B never quits
// from the main menu. The fire key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/InputMapper.h"
#include "frontend/ViewFit.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "interface/UIManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Focus.h"
#include "session/GameSession.h"
#include "session/ReplayRecorder.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// Where each direction from a stop goes: a stop's name, "" for staying, "+Name" for a slider's
// step button pressed with the focus staying.
struct Moves {
    // The order matters, since the tables fill these by position. For example, MusicSlider's
    // {"+MusicDown", "+MusicUp", "KeyUp", "EffectsSlider"} says that left and right step the
    // volume with the focus staying, up goes to KeyUp and down to EffectsSlider.
    std::string left, right, up, down;
};

// One row of the navigation table. The expected moves are keyed by object name, so two stops of
// one panel must not share a name; the same name in different panels, such as BackButton, is fine.
struct Panel {
    const char* name;
    int scene;
    // Called after openAt has entered the scene and run its frames, so the objects it looks up by
    // path exist by then. forEachPanel runs one more frame after it.
    std::function<void(World&)> open;  // from the scene's start
    std::map<std::string, Moves> moves;
};

// Presses the button component directly, without the input mapper, so that opening a panel does
// not depend on the navigation being tested. The fatal check leaves only this helper: the caller
// goes on after a path that was not found.
void press(World& world, const char* path) {
    Object* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    o->getComponent<Button>()->press();
}

// Switches a panel on directly, so the game over and level-cleared panels can be tested without
// playing a level to its end.
void show(World& world, const char* path) { world.find(path)->setActive(true); }

// Puts the focus on `from` first, so each call is independent of where the last one ended. A
// button in the returned action takes precedence and gives the "+Name" form; otherwise the widgets
// are compared by address, and only an unchanged focus gives "".
std::string landing(Focus& focus, Widget& from, FocusDirection d) {
    EXPECT_TRUE(focus.setFocused(from));
    FocusAction action = focus.move(d);
    if (action.button) return "+" + action.button->object().name;
    Widget* to = focus.focused();
    return to == &from ? "" : to->object().name;
}

// Writes the moves as a line of the table's own source, so a row from a failure message can be
// pasted into the table. It also gives the test one string that holds all four directions.
std::string dump(const std::string& name, const Moves& m) {
    return "{\"" + name + "\", {\"" + m.left + "\", \"" + m.right + "\", \"" + m.up + "\", \"" + m.down + "\"}},";
}

// Opens the content, enters the scene and gives the world a screen that fits the window size. The
// checks are not fatal ones because gtest allows those only in functions that return void.
std::unique_ptr<GameSession> openAt(int scene, int width, int height) {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    EXPECT_TRUE(session);
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-focus-navigation";
    fs::create_directories(dir);
    // Set before the scene is entered, so that scores go to the test's temporary folder from the
    // start.
    session->keepScoresIn(dir);
    EXPECT_TRUE(session->enterThroughMenu(scene, 1, problems));
    World& world = session->world();
    ViewFit fit = ViewFit::forWindow(width, height, world.screenScaling());
    // The world takes the fitted screen size, which depends on its own scaling and need not equal
    // the window's pixels.
    world.screen() = {fit.screenWidth, fit.screenHeight};
    // The frames run after the size is set, so the panel is opened in a world that has already run
    // at this size.
    session->runFrames(2);
    return session;
}

// Declared here because forEachPanel uses the table before its definition. Without `extern` this
// line would itself define an empty vector, and the definition below would be a second one.
extern const std::vector<Panel> allPanels;

// Each panel opened at a landscape and a portrait screen, its focus handed to `check`.
void forEachPanel(const std::function<void(const Panel&, Focus&)>& check) {
    // Each panel gets a new session at each size, so nothing a check does to the focus or the
    // settings panel carries over. With the 11 panels below, that is 22 sessions for each test
    // that calls this.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}})
        for (const Panel& panel : allPanels) {
            // Adds the panel and the screen size to the failures reported inside the check, which
            // themselves name only stops.
            SCOPED_TRACE(std::string(panel.name) + " at " + std::to_string(width) + "x" + std::to_string(height));
            auto session = openAt(panel.scene, width, height);
            World& world = session->world();
            panel.open(world);
            session->runFrames(1);
            // The session ends with this pass of the loop, so a check must not keep the focus or
            // its widgets after it returns.
            check(panel, Focus::of(world));
        }
}

}  // namespace

// Compares the stops with the table in both directions: a stop without a row fails, and so does a
// row without a stop.
TEST(FocusNavigation, EachDirectionFromEachStopLandsOnTheExpectedStop) {
    forEachPanel([](const Panel& panel, Focus& focus) {
        // A fatal check inside the lambda leaves only the lambda, so the remaining panels are
        // still tested.
        ASSERT_TRUE(focus.active());
        std::vector<Widget*> stops = focus.stops();
        std::set<std::string> names;
        for (Widget* stop : stops) {
            const std::string& name = stop->object().name;
            names.insert(name);
            // The braces evaluate the four calls from left to right, in the order of the fields,
            // and each call first returns the focus to this stop.
            Moves got{landing(focus, *stop, FocusDirection::Left), landing(focus, *stop, FocusDirection::Right),
                      landing(focus, *stop, FocusDirection::Up), landing(focus, *stop, FocusDirection::Down)};
            auto want = panel.moves.find(name);
            // A new stop prints its complete row, and the loop goes on, so one run yields the rows
            // for all new stops of the panel.
            if (want == panel.moves.end()) {
                ADD_FAILURE() << "a stop the table does not know: " << dump(name, got);
                continue;
            }
            // Compared as text because Moves has no equality operator; a failure then shows all
            // four directions side by side.
            EXPECT_EQ(dump(name, got), dump(name, want->second));
        }
        // Catches a button that was removed, renamed or disabled: the loop above sees only stops
        // that exist and would pass over its row in silence.
        for (const auto& [name, m] : panel.moves) EXPECT_TRUE(names.count(name)) << name << " is no stop";
    });
}

// Searches outward from each stop in turn by real focus moves. Starting from one stop would show
// only that the others can be reached from it; starting from all of them also shows that no stop,
// or group of stops, keeps the focus in.
TEST(FocusNavigation, EveryStopReachesEveryOther) {
    forEachPanel([](const Panel&, Focus& focus) {
        std::vector<Widget*> stops = focus.stops();
        for (Widget* start : stops) {
            // Holds the stops seen so far, the start included, so its size can be compared with
            // the full number of stops. `open` holds those whose four directions are still to be
            // tried.
            std::set<Widget*> reached{start};
            std::vector<Widget*> open{start};
            while (!open.empty()) {
                Widget* at = open.back();
                open.pop_back();
                for (FocusDirection d :
                     {FocusDirection::Left, FocusDirection::Right, FocusDirection::Up, FocusDirection::Down}) {
                    // Needed before each direction, because the previous move may have carried the
                    // focus away from `at`.
                    focus.setFocused(*at);
                    focus.move(d);
                    // Only a stop seen for the first time is queued, so each is expanded once and
                    // cycles end. A move that stays, such as a slider step, finds its stop already
                    // in the set and adds nothing.
                    if (reached.insert(focus.focused()).second) open.push_back(focus.focused());
                }
            }
            EXPECT_EQ(reached.size(), stops.size()) << "from " << start->object().name;
        }
    });
}

namespace {

// The settings panel, the same over the menu and over the pause panel (without a controller, the
// rumble switch is greyed and no stop).
const std::map<std::string, Moves> settingsMoves = {
    {"MusicSlider", {"+MusicDown", "+MusicUp", "KeyUp", "EffectsSlider"}},
    {"EffectsSlider", {"+EffectsDown", "+EffectsUp", "MusicSlider", "TouchSizeSlider"}},
    {"TouchSizeSlider", {"+TouchSizeDown", "+TouchSizeUp", "EffectsSlider", "TouchOpacitySlider"}},
    {"TouchOpacitySlider", {"+TouchOpacityDown", "+TouchOpacityUp", "TouchSizeSlider", "ScreenShake"}},
    {"Fullscreen", {"ResetButton", "ScreenShake", "TouchOpacitySlider", "AimAssist"}},
    {"ScreenShake", {"Fullscreen", "KeyDash", "TouchOpacitySlider", "FireMode"}},
    {"AimAssist", {"ResetButton", "FireMode", "Fullscreen", "FrameCap"}},
    {"FireMode", {"AimAssist", "KeyGun", "ScreenShake", "Language"}},
    {"FrameCap", {"ResetButton", "Language", "AimAssist", "ResetButton"}},
    {"Language", {"FrameCap", "KeyBack", "FireMode", "NameRow"}},
    {"NameRow", {"FrameCap", "KeyBack", "Language", "BackButton"}},
    {"KeyUp", {"MusicSlider", "", "", "KeyDown"}},
    {"KeyDown", {"EffectsSlider", "", "KeyUp", "KeyLeft"}},
    {"KeyLeft", {"TouchSizeSlider", "", "KeyDown", "KeyRight"}},
    {"KeyRight", {"TouchOpacitySlider", "", "KeyLeft", "KeyDash"}},
    {"KeyDash", {"ScreenShake", "", "KeyRight", "KeyGun"}},
    {"KeyGun", {"FireMode", "", "KeyDash", "KeyBack"}},
    {"KeyBack", {"Language", "", "KeyGun", "KeyFire"}},
    {"KeyFire", {"NameRow", "", "KeyBack", "BackButton"}},
    {"ResetButton", {"", "BackButton", "FrameCap", ""}},
    {"BackButton", {"ResetButton", "KeyFire", "NameRow", ""}},
};

// Both settings rows copy settingsMoves, so that map has to stay defined above this table: within
// one source file such objects are initialised in the order they are defined. The order of the
// rows here has no effect, as each one opens its own session.
const std::vector<Panel> allPanels = {
    {"the main menu",
     0,
     [](World&) {},
     {
         {"PlayButton", {"", "", "", "SettingsButton"}},
         {"SettingsButton", {"", "", "PlayButton", "CreditsButton"}},
         {"CreditsButton", {"", "", "SettingsButton", "QuitButton"}},
         {"QuitButton", {"", "", "CreditsButton", ""}},
     }},
    {"the character choice",
     0,
     [](World& w) { press(w, "Canvas/MainPanel/PlayButton"); },
     {
         {"GoodButton", {"", "AngelEyesButton", "", "BackButton"}},
         {"AngelEyesButton", {"GoodButton", "", "", "BackButton"}},
         {"BackButton", {"GoodButton", "AngelEyesButton", "GoodButton", ""}},
     }},
    {"the level choice",
     0,
     [](World& w) {
         // The way to the level choice leads through the character choice, so the two presses have
         // to come in this order.
         press(w, "Canvas/MainPanel/PlayButton");
         press(w, "Canvas/CharacterPanel/LevelButton");
     },
     {
         {"LevelOneButton", {"", "", "", "LevelTwoButton"}},
         {"LevelTwoButton", {"", "", "LevelOneButton", "LevelThreeButton"}},
         {"LevelThreeButton", {"", "", "LevelTwoButton", "BackButton"}},
         {"BackButton", {"", "", "LevelThreeButton", ""}},
     }},
    {"the credits",
     0,
     [](World& w) { press(w, "Canvas/MainPanel/CreditsButton"); },
     {
         {"BackButton", {"", "", "", ""}},
     }},
    {"the menu's settings", 0, [](World& w) { press(w, "Canvas/MainPanel/SettingsButton"); }, settingsMoves},
    {"the pause panel",
     1,
     [](World&) { UIManager::instance->PauseGame(); },
     {
         {"ResumeButton", {"", "", "", "SettingsButton"}},
         {"SettingsButton", {"", "", "ResumeButton", "SubmitScoreButton"}},
         {"SubmitScoreButton", {"", "", "SettingsButton", "LeaderboardButton"}},
         {"LeaderboardButton", {"", "", "SubmitScoreButton", "MenuButton"}},
         {"MenuButton", {"", "", "LeaderboardButton", ""}},
     }},
    {"the pause panel's settings", 1,
     [](World& w) {
         // The settings button pressed next belongs to the pause panel, so the game is paused
         // first.
         UIManager::instance->PauseGame();
         press(w, "Canvas/PausePanel/SettingsButton");
     },
     settingsMoves},
    {"the game over panel of level one",
     1,
     [](World& w) { show(w, "Canvas/GameOverPanel"); },
     {
         {"MenuButton", {"", "", "", ""}},
     }},
    {"the game over panel of level three",
     3,
     [](World& w) { show(w, "Canvas/GameOverPanel"); },
     {
         {"TryAgainButton", {"", "", "", "MenuButton"}},
         {"MenuButton", {"", "", "TryAgainButton", ""}},
     }},
    {"the shop row, entered on request beside play",
     1,
     [](World& w) { Focus::of(w).enterOrLeave(); },
     {
         {"GunItem", {"", "", "", "HealthItem"}},
         {"HealthItem", {"", "", "GunItem", "RestoreItem"}},
         {"RestoreItem", {"", "", "HealthItem", ""}},
     }},
    {"the level-cleared panel",
     1,
     [](World& w) { show(w, "Canvas/ExitPanel"); },
     {
         {"NextLevelButton", {"", "", "", ""}},
     }},
};

}  // namespace

namespace {

// Sets only the type and the scancode, so the tests rely on the mapper going by the key's position
// and not by its character.
SDL_Event keyDown(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    return e;
}

// SDL keeps the button as a byte in the event, hence the cast from its enum.
SDL_Event padButton(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Makes one half of a click: the type says whether the button goes down or up, so a whole click
// takes two events. The position is in window pixels.
SDL_Event click(int x, int y, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
    return e;
}

}  // namespace

// One walk through the menu in which each step starts from the state the last one left, so the
// order of the events matters. The focus and the panels are checked straight after `handle`,
// mostly with no frame between: the mapper is expected to act at once.
TEST(FocusNavigation, KeysShowMoveAndPressTheFocusAsATapWouldAndTheReplayIsTold) {
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-focus-keys";
    fs::create_directories(dir);
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    ASSERT_TRUE(session);
    session->keepScoresIn(dir);
    ReplayRecorder recorder({dir / "run.replay"});
    ASSERT_TRUE(recorder.begin(*session, 0));
    ASSERT_TRUE(session->enterThroughMenu(0, 1, problems));
    session->runFrames(2);
    World& world = session->world();
    ViewFit fit = ViewFit::exact(world.screen().width, world.screen().height);
    // The mapper is given the recorder so that the presses it makes are recorded; the end of the
    // test looks for them in the replay.
    InputMapper mapper(nullptr, &recorder);
    Focus& focus = Focus::of(world);
    // Asks for the outlined widget, not the focused one: the focus has a place even while it is
    // not shown, and what is tested here is whether the player sees it.
    auto name = [&] { return focus.outlined() ? focus.outlined()->object().name : std::string("none"); };

    EXPECT_EQ(name(), "none") << "no focus shows before a key";
    mapper.handle(keyDown(SDL_SCANCODE_DOWN), world, fit);
    EXPECT_EQ(name(), "PlayButton") << "the first key shows the focus where it is";
    // S counts as down just like the arrow key. As the focus already shows, this press does move
    // it, from PlayButton to SettingsButton.
    mapper.handle(keyDown(SDL_SCANCODE_S), world, fit);
    EXPECT_EQ(name(), "SettingsButton");
    mapper.handle(keyDown(SDL_SCANCODE_RETURN), world, fit);
    EXPECT_TRUE(world.find("Canvas/SettingsPanel")->activeSelf());
    EXPECT_EQ(name(), "MusicSlider") << "an opened panel's first stop takes the focus";
    // Read before the step, so the check needs no particular starting volume, only a rise of 0.1.
    const float music = world.find("Canvas/SettingsPanel/MusicSlider")->getComponent<Slider>()->value;
    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), world, fit);
    EXPECT_NEAR(world.find("Canvas/SettingsPanel/MusicSlider")->getComponent<Slider>()->value, music + 0.1f, 1e-4);
    // The panel's close also resets the place of the focus: it lands on PlayButton, the first stop
    // of the main menu, and not on SettingsButton, which opened the panel.
    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_B), world, fit);
    EXPECT_FALSE(world.find("Canvas/SettingsPanel")->activeSelf()) << "B steps back as Escape does";
    EXPECT_EQ(name(), "PlayButton");

    mapper.handle(click(5, 5, SDL_MOUSEBUTTONDOWN), world, fit);
    mapper.handle(click(5, 5, SDL_MOUSEBUTTONUP), world, fit);
    EXPECT_EQ(name(), "none") << "a click hides the focus";

    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_B), world, fit);
    // Gives a quit request the chance to come up in a frame before the test states that there is
    // none.
    session->runFrames(1);
    EXPECT_FALSE(world.application().quitRequested()) << "B on the main menu does nothing";
    EXPECT_TRUE(world.find("Canvas/MainPanel")->activeSelf());

    // The click hid the outline, but the focus still has its place on PlayButton, so A opens the
    // character choice.
    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_A), world, fit);
    EXPECT_TRUE(world.find("Canvas/CharacterPanel")->activeSelf()) << "A presses the focus";

    // Runs one frame by hand with the recorder around it: start, length, the frame itself, done.
    // The recorder and the world must be given the same length.
    recorder.frameStarting(world);
    recorder.frameTime(1.0f / 60);
    world.runFrame(1.0f / 60);
    recorder.frameDone(world);
    std::string outcome;
    const std::string replay = recorder.closedCopy(world, outcome);
    // These are the four presses made above, in order: Return on SettingsButton, the pad's right
    // as a step of the music slider, B as the settings panel's BackButton, and A on PlayButton.
    // Keys and pad buttons thus appear in the replay as the buttons they pressed.
    for (const char* pressed : {"Canvas/MainPanel/SettingsButton", "Canvas/SettingsPanel/MusicUp",
                                "Canvas/SettingsPanel/BackButton", "Canvas/MainPanel/PlayButton"})
        EXPECT_NE(replay.find(pressed), std::string::npos) << pressed << " is in the replay";
}

namespace {

// Built from keyDown, so that a press and its release carry the same scancode.
SDL_Event keyUp(SDL_Scancode key) {
    SDL_Event e = keyDown(key);
    e.type = SDL_KEYUP;
    return e;
}

// Counts the object itself and everything below it. An object that does not count, by its tag or
// by being inactive, does not stop the descent to its children.
int countTagged(const Object& o, const Tag& tag) {
    int n = o.activeInScene() && o.compareTag(tag) ? 1 : 0;
    for (const auto& child : o.children()) n += countTagged(*child, tag);
    return n;
}

// Counts active objects with the player bullet tag across the whole scene. The tests compare two
// of these counts instead of expecting a fixed number of shots.
int shotsInFlight(World& world) {
    int n = 0;
    for (const auto& root : world.roots()) n += countTagged(*root, tags::PlayerBullet);
    return n;
}

// Takes the enemy tags from the game's own damage table, so an enemy kind added there is covered
// here too. The descent ends at the first match, since the children of a switched-off object are
// off with it.
void switchOffEnemies(Object& o) {
    for (const DamageIntake& intake : damageIntakes())
        if (intake.enemy && o.compareTag(intake.tag)) return o.setActive(false);
    for (const auto& child : o.children()) switchOffEnemies(*child);
}

// Finds the aiming finger by its id, not by its place in the list, as a joystick touch may stand
// beside it. The pointer leads into the world's touch list, so it should be read before the next
// frame changes that list.
const Touch* aimingTouch(World& world) {
    for (const Touch& t : world.input().touches())
        if (t.fingerId == InputMapper::kAimFinger) return &t;
    return nullptr;
}

// A lifted finger can still be in the list with the phase Ended, so finding the touch is not
// enough; both a missing and an ended touch count as not held.
bool aimHeld(World& world) {
    const Touch* t = aimingTouch(world);
    return t && t->phase != TouchPhase::Ended;
}

// A level entered with its enemies switched off, and the character found.
struct LevelRig {
    // Owns the world that the two pointers below lead into, so they are valid only as long as the
    // rig.
    std::unique_ptr<GameSession> session;
    Object* character = nullptr;
    Object* enemy = nullptr;  // one of the level's enemies, switched off with the others

    // Uses non-fatal checks because gtest's fatal ones cannot stand in a constructor. A test that
    // needs the character or the enemy checks the pointer itself.
    explicit LevelRig(const char* folder) {
        std::vector<LevelProblem> problems;
        session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
        EXPECT_TRUE(session);
        session->keepScoresIn(fs::path(::testing::TempDir()) / folder);
        EXPECT_TRUE(session->enterThroughMenu(1, 1, problems));
        session->runFrames(2);
        // With the enemies off, aim assist finds a target only where a case switches one back on.
        for (const auto& root : world().roots()) switchOffEnemies(*root);
        // A std::function because the lambda calls itself by name, which a plain `auto` variable
        // does not allow. The first match in tree order is kept.
        std::function<void(Object&)> find = [&](Object& o) {
            if (o.compareTag(tags::Player) && o.activeInScene() && !character) character = &o;
            // Looks at the tag alone, without asking whether the object is active: the enemies
            // were switched off just before this search.
            if (o.compareTag(tags::Enemy) && !enemy) enemy = &o;
            for (const auto& child : o.children()) find(*child);
        };
        for (const auto& root : world().roots()) find(*root);
    }
    World& world() { return session->world(); }
    // Converts to screen pixels, the space in which touch positions are given, so the two can be
    // compared directly.
    Vec3 onScreen(const Object& o) { return world().mainCamera()->worldToScreen(o.transform.position()); }
};

}  // namespace

// The fire key aims at the nearest enemy on the screen (with aim assist), else the way the
// character faces, and the gun fires by its own rules (the aiming finger is the second touch,
// beside the joystick's). Held fire stops with the key; toggle fire goes on until the next press.
TEST(FireAction, AimsByTheAimAssistSettingAndFiresHeldOrToggled) {
    struct Case {
        const char* name;
        bool withEnemy, aimAssist, toggleFire;
        // The expected result: true only where an enemy is present and aim assist is on. Toggle
        // fire changes how long the gun fires, not where it aims.
        bool aimsAtEnemy;
    };
    const Case cases[] = {
        {"an enemy on the screen, aim assist", true, true, false, true},
        {"no enemy, aim assist", false, true, false, false},
        {"an enemy on the screen, aim assist off", true, false, false, false},
        {"an enemy on the screen, toggle fire", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so no shot in flight and no toggled fire is left over from
        // the case before.
        LevelRig rig("dustup-fire-action");
        World& world = rig.world();
        ASSERT_NE(rig.character, nullptr);
        Vec3 at = rig.character->transform.position();
        if (c.withEnemy) {
            ASSERT_NE(rig.enemy, nullptr);
            rig.enemy->setActive(true);
            // Up and to the left, while the character faces right at the start: aiming at the
            // enemy and aiming the way the character faces give clearly different points, so
            // neither can pass for the other.
            rig.enemy->transform.setPosition({at.x - 1.5f, at.y + 1, at.z});
        }
        ViewFit fit = ViewFit::exact(world.screen().width, world.screen().height);
        InputMapper mapper;
        PlayerSettings settings;
        settings.aimAssist = c.aimAssist;
        settings.toggleFire = c.toggleFire;
        mapper.useSettings(settings);
        const int before = shotsInFlight(world);
        // Each step follows the same order: `handle` takes the key, `beforeFrame` prepares the
        // input, and the frame lets the gun act on it. The touch and the shots are read only after
        // that.
        mapper.handle(keyDown(SDL_SCANCODE_F), world, fit);
        mapper.beforeFrame(world);
        rig.session->runFrames(1);
        const Touch* aim = aimingTouch(world);
        ASSERT_NE(aim, nullptr);
        Vec3 from = rig.onScreen(*rig.character);
        if (c.aimsAtEnemy) {
            Vec3 target = rig.onScreen(*rig.enemy);
            // Aim assist considers only enemies on the screen, so this confirms the setup first;
            // otherwise an enemy placed outside the view would look like an aiming error.
            ASSERT_TRUE(target.x > 0 && target.x < static_cast<float>(world.screen().width)) << target.x;
            EXPECT_NEAR(aim->position.x, target.x, 1);
            EXPECT_NEAR(aim->position.y, target.y, 1);
        } else {
            EXPECT_GT(aim->position.x, from.x + 100) << "the way the character faces: right at the start";
            EXPECT_NEAR(aim->position.y, from.y, 1);
        }
        EXPECT_GT(shotsInFlight(world), before) << "the tap volley";
        mapper.handle(keyUp(SDL_SCANCODE_F), world, fit);
        mapper.beforeFrame(world);
        rig.session->runFrames(1);
        EXPECT_EQ(aimHeld(world), c.toggleFire) << "held fire lifts with the key; toggle fire stays on";
        if (!c.toggleFire) continue;
        // Press and release arrive before the same frame. The press alone must stop the fire, and
        // the release must not start it again.
        mapper.handle(keyDown(SDL_SCANCODE_F), world, fit);
        mapper.handle(keyUp(SDL_SCANCODE_F), world, fit);
        mapper.beforeFrame(world);
        rig.session->runFrames(1);
        EXPECT_FALSE(aimHeld(world)) << "the next press stops toggle fire";
    }
}

// A real touch alone, through the same mapper, fires only well right of or above the joystick;
// a touch on the joystick drives and fires nothing.
TEST(FireAction, ATouchAloneStillFiresOnlyOutsideTheJoysticksZone) {
    struct Case {
        const char* name;
        // A negative x is no position but a mark: the test then looks up where the joystick is and
        // touches there.
        float x, y;  // screen fractions, from the top left
        bool fires;
    };
    const Case cases[] = {
        {"on the joystick", -1, -1, false},
        {"far right", 0.85f, 0.5f, true},
        {"top left", 0.1f, 0.12f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig rig("dustup-fire-zone");
        World& world = rig.world();
        ViewFit fit = ViewFit::exact(world.screen().width, world.screen().height);
        InputMapper mapper;
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = 7;
        e.tfinger.x = c.x, e.tfinger.y = c.y;
        // SDL gives finger positions as fractions of the window from 0 to 1. The joystick's screen
        // position is therefore turned into window pixels first and then divided by the window's
        // size; at 640 of 1280 pixels across, x would be 0.5.
        if (c.x < 0) {
            Object* stick = world.find("Canvas/Joystick");
            ASSERT_NE(stick, nullptr);
            Vec3 p = stick->getComponent<Joystick>()->screenPosition();
            Vec2 window = fit.toWindow(p.x, p.y);
            e.tfinger.x = window.x / static_cast<float>(fit.windowWidth);
            e.tfinger.y = window.y / static_cast<float>(fit.windowHeight);
        }
        const int before = shotsInFlight(world);
        mapper.handle(e, world, fit);
        // The finger is never lifted, so it stays down for three frames. A touch outside the zone
        // must have fired by the end of them, and one on the joystick must not have fired in any.
        for (int i = 0; i < 3; ++i) {
            mapper.beforeFrame(world);
            rig.session->runFrames(1);
        }
        EXPECT_EQ(shotsInFlight(world) > before, c.fires);
    }
}

// Tab and the left shoulder take the focus to the shop row while the level runs on; there the
// movement keys move it and the character stands; a press buys as a tap would; Escape, B or Tab
// again go back to play, without pausing.
TEST(ShopRow, IsEnteredAndLeftWithoutPausingAndItsItemsArePressed) {
    // The same four steps as each device sends them. The third row differs from the first in all
    // but the entering key, which covers the arrow, Space and Tab as second ways to move, press
    // and leave.
    struct Device {
        const char* name;
        SDL_Event enter, down, press, leave;
    };
    const Device devices[] = {
        {"keys", keyDown(SDL_SCANCODE_TAB), keyDown(SDL_SCANCODE_S), keyDown(SDL_SCANCODE_RETURN),
         keyDown(SDL_SCANCODE_ESCAPE)},
        {"controller", padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
         padButton(SDL_CONTROLLER_BUTTON_A), padButton(SDL_CONTROLLER_BUTTON_B)},
        {"keys, Tab to leave", keyDown(SDL_SCANCODE_TAB), keyDown(SDL_SCANCODE_DOWN), keyDown(SDL_SCANCODE_SPACE),
         keyDown(SDL_SCANCODE_TAB)},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.name);
        const fs::path dir = fs::path(::testing::TempDir()) / "dustup-shop-row";
        fs::create_directories(dir);
        LevelRig rig("dustup-shop-row");
        World& world = rig.world();
        ReplayRecorder recorder({dir / "run.replay"});
        ASSERT_TRUE(recorder.begin(*rig.session, 1));
        ViewFit fit = ViewFit::exact(world.screen().width, world.screen().height);
        InputMapper mapper(nullptr, &recorder);
        Focus& focus = Focus::of(world);
        EXPECT_FALSE(focus.active()) << "play has the keys until the shop row is entered";
        mapper.handle(d.enter, world, fit);
        ASSERT_TRUE(focus.active());
        ASSERT_NE(focus.outlined(), nullptr);
        EXPECT_EQ(focus.outlined()->object().name, "GunItem");
        // Taken before the down key, which is never released in this test: if it still drove the
        // character, 20 frames would show clearly in y.
        const Vec3 at = rig.character->transform.position();
        mapper.handle(d.down, world, fit);
        for (int i = 0; i < 20; ++i) {
            mapper.beforeFrame(world);
            rig.session->runFrames(1);
        }
        EXPECT_EQ(focus.outlined()->object().name, "HealthItem");
        EXPECT_NEAR(rig.character->transform.position().y, at.y, 1e-3) << "the character stands";
        EXPECT_EQ(world.time().timeScale(), 1.0f) << "the level runs on";
        // The focus stands on HealthItem by now, so that is what gets pressed. Leaving comes
        // second, because afterwards the same keys belong to play again.
        mapper.handle(d.press, world, fit);
        mapper.handle(d.leave, world, fit);
        EXPECT_FALSE(focus.active()) << "back to play";
        // Escape and B must be used up by leaving the row and not be taken as a request to pause
        // as well.
        EXPECT_FALSE(UIManager::instance->pausePanel->activeSelf()) << "leaving the shop row does not pause";
        // One frame run by hand with the recorder around it, so that the copy of the replay is
        // taken after a complete frame.
        recorder.frameStarting(world);
        recorder.frameTime(1.0f / 60);
        world.runFrame(1.0f / 60);
        recorder.frameDone(world);
        std::string outcome;
        EXPECT_NE(recorder.closedCopy(world, outcome).find("Canvas/Shop/HealthItem"), std::string::npos)
            << "the press is in the replay";
    }
}

// Start has to work as a switch whatever has the focus: the second press must resume the level and
// not act on the button focused in the pause panel.
TEST(ControllerStart, PausesARunningLevelAndResumesItEvenWithThePanelFocused) {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    ASSERT_TRUE(session);
    session->keepScoresIn(fs::path(::testing::TempDir()) / "dustup-controller-start");
    ASSERT_TRUE(session->enterThroughMenu(1, 1, problems));
    session->runFrames(2);
    World& world = session->world();
    ViewFit fit = ViewFit::exact(world.screen().width, world.screen().height);
    InputMapper mapper;
    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_START), world, fit);
    // Pausing shows in two places, the time scale and the panel, and both are checked after each
    // press, with no frame needed in between.
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_TRUE(UIManager::instance->pausePanel->activeSelf());
    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), world, fit);  // the focus shows on the panel
    mapper.handle(padButton(SDL_CONTROLLER_BUTTON_START), world, fit);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(UIManager::instance->pausePanel->activeSelf());
}

// The desktop's devices as touches: keys hold a finger on the on-screen joystick, the mouse
// then aims as the second touch, Space drags a dash swipe, E presses the gun button.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "frontend/InputMapper.h"
#include "frontend/Renderer.h"
#include "platform/services/PlayerFiles.h"
#include "platform/ui/Widget.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event pad(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// Records every touch list a physics step sees.
struct TouchLog : Component {
    std::vector<std::vector<Touch>> seen;
    void onStep() override { seen.push_back(world().input().touches()); }
};

struct Devices : ::testing::Test {
    test::Harness h;
    InputMapper mapper;
    ViewFit fit = ViewFit::forWindow(2560, 1440);  // twice the reference size
    Joystick* stick = nullptr;
    TouchLog* log = nullptr;

    Devices() {
        h.camera();
        Object& o = h.object("Joystick");
        o.transform.setPosition({200, 200, 0});
        stick = &o.addComponent<Joystick>();
        stick->size = {200, 200, 0};
        Object& l = h.object("Log");
        log = &l.addComponent<TouchLog>();
        h.create(o);
        h.create(l);
    }
    void send(const SDL_Event& e) { mapper.handle(e, h.world(), fit); }
    void frame() {
        mapper.beforeFrame(h.world());
        h.frames(1);
    }
};

TEST_F(Devices, KeysHoldTheJoystickAndTheMouseIsTheSecondTouch) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    frame();  // lands on the centre
    frame();  // and drags
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);

    // Window pixels are halved to screen pixels, y up.
    send(mouse(SDL_MOUSEBUTTONDOWN, 1600, 400));
    frame();
    const auto& touches = h.world().input().touches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, InputMapper::kJoystickFinger);
    EXPECT_FLOAT_EQ(touches[1].position.x, 800);
    EXPECT_FLOAT_EQ(touches[1].position.y, 520);

    send(key(SDL_KEYUP, SDL_SCANCODE_D));
    send(key(SDL_KEYUP, SDL_SCANCODE_UP));
    frame();
    frame();
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->Vertical(), 0);
    ASSERT_EQ(h.world().input().touchCount(), 1);
    EXPECT_EQ(h.world().input().touch(0).fingerId, InputMapper::kMouseFinger);
}

TEST_F(Devices, SpaceDragsAQuickSecondTouchToTheRight) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    for (int i = 0; i < 10; ++i) frame();
    // The steps saw the second touch begin and end, further right, with the joystick finger first.
    const Touch* began = nullptr;
    const Touch* ended = nullptr;
    for (const auto& list : log->seen) {
        if (list.size() < 2) continue;
        EXPECT_EQ(list[0].fingerId, InputMapper::kJoystickFinger);
        if (list[1].phase == TouchPhase::Began) began = &list[1];
        if (list[1].phase == TouchPhase::Ended) ended = &list[1];
    }
    ASSERT_TRUE(began && ended);
    EXPECT_GT(ended->position.x - began->position.x, 200);
    EXPECT_EQ(ended->position.y, began->position.y);
    EXPECT_EQ(h.world().input().touchCount(), 0);
    EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(Devices, EPressesTheActiveGunButton) {
    Object& off = h.object("AmigoGunButton");
    int offPresses = 0, onPresses = 0, otherPresses = 0;
    off.addComponent<Button>().addListener([&] { ++offPresses; });
    off.setActive(false);
    Object& other = h.object("PauseButton");
    other.addComponent<Button>().addListener([&] { ++otherPresses; });
    Object& on = h.object("GoodGunButton");
    on.addComponent<Button>().addListener([&] { ++onPresses; });
    h.create(off);
    h.create(other);
    h.create(on);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_E));
    EXPECT_EQ(onPresses, 1);
    EXPECT_EQ(offPresses, 0);
    EXPECT_EQ(otherPresses, 0);
}

TEST_F(Devices, EscapeIsTheBackKey) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(h.world().application().quitRequested());
    h.world().application().setBackKeyLeaves(true);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(h.world().application().quitRequested());
}

// With no key held the swipe drives the joystick itself, the way the character last walked,
// so that the dash moves it instead of only firing the drag.
TEST_F(Devices, SpaceWithoutAKeyHeldDashesTheWayTheCharacterLastWent) {
    auto dash = [&] {
        send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
        float strongest = 0;
        for (int i = 0; i < 30; ++i) {
            frame();
            if (std::abs(stick->Horizontal()) > std::abs(strongest)) strongest = stick->Horizontal();
        }
        EXPECT_EQ(h.world().input().touchCount(), 0);
        return strongest;
    };
    EXPECT_NEAR(dash(), 1, 1e-3f) << "to the right before any key";
    send(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    frame();
    frame();
    send(key(SDL_KEYUP, SDL_SCANCODE_A));
    frame();
    frame();
    EXPECT_NEAR(dash(), -1, 1e-3f) << "to the left after walking left";
}

// Escape resumes a paused level, pauses a running one, closes an open menu panel and leaves
// only from the menu's main panel; the back key of a level never leaves.
TEST_F(Devices, EscapePausesResumesClosesAPanelAndLeavesOnlyFromTheMainMenu) {
    std::map<std::string, int> presses;
    std::map<std::string, Object*> objects;
    h.world().setSceneBuilder([&](World& w, int index) {
        objects.clear();
        auto button = [&](const char* name, Object* parent = nullptr) {
            Object& o = w.newObject(name, parent);
            o.addComponent<Button>().addListener([&presses, name] { ++presses[name]; });
            objects[name] = &o;
            return &o;
        };
        Object& canvas = w.newObject("Canvas");
        if (index == 0) {
            objects["CharacterPanel"] = &w.newObject("CharacterPanel", &canvas);
            button("BackButton", objects["CharacterPanel"]);
        } else {
            button("PauseButton", &canvas);
            objects["PausePanel"] = &w.newObject("PausePanel", &canvas);
            button("ResumeButton", objects["PausePanel"]);
            objects["PausePanel"]->setActive(false);
        }
        w.create(canvas);
    });
    Application& app = h.world().application();

    h.world().loadSceneNow(1);
    app.setBackKeyLeaves(true);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(presses["PauseButton"], 1);
    objects["PausePanel"]->setActive(true);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(presses["ResumeButton"], 1);
    EXPECT_EQ(presses["PauseButton"], 1);
    // Behind the game-over panel neither is on screen: still no leaving.
    objects["PausePanel"]->setActive(false);
    objects["PauseButton"]->setActive(false);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(app.quitRequested());

    h.world().loadSceneNow(0);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(presses["BackButton"], 1);
    EXPECT_FALSE(app.quitRequested());
    objects["CharacterPanel"]->setActive(false);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(app.quitRequested()) << "the main panel: the back key leaves";
}

// Frames shorter than a step hold no step; the tap must still reach one.
TEST_F(Devices, ATapInAFrameWithoutAStepReachesTheNextStep) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 1600, 400));
    mapper.beforeFrame(h.world());
    h.world().runFrame(0.005f);
    send(mouse(SDL_MOUSEBUTTONUP, 1600, 400));
    for (int i = 0; i < 12; ++i) {
        mapper.beforeFrame(h.world());
        h.world().runFrame(0.005f);
    }
    bool sawBegan = false, sawEnded = false;
    for (const auto& list : log->seen)
        for (const Touch& t : list) {
            sawBegan = sawBegan || t.phase == TouchPhase::Began;
            sawEnded = sawEnded || t.phase == TouchPhase::Ended;
        }
    EXPECT_TRUE(sawBegan);
    EXPECT_TRUE(sawEnded);
}

}  // namespace

namespace {

// Whether a second finger began in the touch lists the steps saw: the dash swipe.
bool swiped(const TouchLog& log) {
    for (const auto& list : log.seen)
        if (list.size() >= 2 && list[1].phase == TouchPhase::Began) return true;
    return false;
}

TEST_F(Devices, ReboundKeysActAndTheFixedOnesStay) {
    PlayerSettings settings;
    settings.keys["dash"] = "Left Shift";
    settings.keys["up"] = "I";
    settings.keys["gun"] = "no such key";  // keeps E, with a warning
    mapper.useSettings(settings);

    send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(swiped(*log)) << "Space is no longer the dash";

    send(key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(swiped(*log));

    send(key(SDL_KEYDOWN, SDL_SCANCODE_I));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_GT(stick->Vertical(), 0.5f);
    send(key(SDL_KEYUP, SDL_SCANCODE_I));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));  // the arrows stay beside the bound keys
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_LT(stick->Horizontal(), -0.5f);
}

TEST_F(Devices, ReboundPadButtonsActTheFixedOnesStayAndTheDpadWalks) {
    PlayerSettings settings;
    settings.padButtons["dash"] = "leftshoulder";
    settings.padButtons["fire"] = "no such button";  // keeps X, with a warning
    mapper.useSettings(settings);

    send(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(swiped(*log)) << "A is no longer the dash";
    send(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(swiped(*log));

    send(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_GT(stick->Horizontal(), 0.5f) << "the D-pad walks as the movement keys do";
    EXPECT_TRUE(h.world().input().padInUse());
    send(pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(stick->Horizontal(), 0);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
    EXPECT_FALSE(h.world().input().padInUse()) << "a key makes the keyboard the device in use";
}

// A rumble the game asks for reaches the device once, and only with the rumble setting on.
TEST_F(Devices, ARumbleAskedForVibratesOnceAndOnlyWithTheSettingOn) {
    std::vector<float> vibrations;
    mapper.vibrate = [&](float seconds) { vibrations.push_back(seconds); };
    Input& input = h.world().input();
    input.requestRumble(0.5f, 0.18f);
    input.requestRumble(1.0f, 0.35f);  // the strongest of the frame wins
    input.requestRumble(0.2f, 0.9f);
    frame();
    frame();
    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_FLOAT_EQ(vibrations[0], 0.35f);

    PlayerSettings off;
    off.rumble = false;
    mapper.useSettings(off);
    input.requestRumble(1.0f, 0.35f);
    frame();
    EXPECT_EQ(vibrations.size(), 1u) << "the rumble setting off";
}

TEST_F(Devices, AKeyTheGameListensForIsOnlyNamedToIt) {
    Input& input = h.world().input();
    input.setListeningForKey(true);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(stick->Vertical(), 0) << "the key drove nothing";
    EXPECT_EQ(input.pressedKey(), "");  // read for the frame after the press only
    send(key(SDL_KEYDOWN, SDL_SCANCODE_F));
    frame();
    EXPECT_EQ(input.pressedKey(), "F");
    // A controller's button the same way, named as one; Start keeps pausing and is not named.
    send(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
    frame();
    EXPECT_EQ(input.pressedKey(), "pad x");
    send(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(stick->Vertical(), 0) << "the button drove nothing";
    send(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    frame();
    EXPECT_EQ(input.pressedKey(), "");
}

TEST_F(Devices, TouchControlsHideWhileKeysArePlayedAndReturnOnTheNextTouch) {
    EXPECT_TRUE(mapper.touchControlsWanted());
    send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
    EXPECT_FALSE(mapper.touchControlsWanted());
    send(key(SDL_KEYUP, SDL_SCANCODE_D));
    send(mouse(SDL_MOUSEBUTTONDOWN, 900, 500));
    EXPECT_TRUE(mapper.touchControlsWanted());
}

TEST_F(Devices, TheTouchControlSizeGrowsTheJoysticksArea) {
    // 100 px from the centre is outside a 200-px control and inside it at twice the size.
    Input& input = h.world().input();
    EXPECT_FALSE(stick->contains({320, 200}));
    input.setTouchControlScale(2);
    EXPECT_TRUE(stick->contains({320, 200}));
    EXPECT_FLOAT_EQ(stick->reach(), 200);
}

}  // namespace

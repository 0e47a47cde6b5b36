#pragma once
// Turns the desktop's devices into the touches a phone would give the game.
//
// - Touch-screen fingers are touches; the left mouse button is a finger.
// - WASD / arrows and a game controller's left stick hold a finger on the on-screen joystick,
//   so that the mouse (or the right stick) is the second touch and aims and fires anywhere.
// - Space (controller A) drags a quick second finger to the right: the dash swipe.
// - F (controller X), held (or pressed once to start and once to stop, with toggle fire), holds
//   the aiming finger: at the mouse once it has moved over the window, else (with aim assist) at
//   the nearest enemy on the screen, else the way the character faces.
// - The controller's buttons of the actions are the player's, as the keys are; the D-pad's
//   buttons walk as the movement keys do.
// - E or Q (controller Y / right shoulder) presses the on-screen gun button: the active,
//   interactable Button whose object name contains "Gun".
// - Start pauses a running level and resumes a paused one.
// - Tab (controller left shoulder) enters the shop row beside play and leaves it; Escape (B) leaves it too.
// - Escape (controller B / Back) is the way back: resume, close a panel, pause (pressEscape);
//   the Android back key is the platform's back key. B never quits from the main menu.
// - While a panel takes the focus (ui/Focus.h), the movement keys, the D-pad and the left stick
//   move it, and Enter, Space or A press the focused button, as a tap would and recorded so.
// - While a service's page shows (an advertisement, the leaderboards), the game gets no touches:
//   fingers already down are cancelled, taps go to the page's controls, the back key to the page.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "frontend/ServiceScreens.h"
#include "frontend/TouchFingers.h"
#include "platform/base/Math.h"
#include "platform/ui/Focus.h"

namespace dustup {

class World;
class Input;
class Joystick;
class Button;
struct ViewFit;
class ReplayRecorder;

// SDL gives mouse positions in the window's points, which differ from its drawing pixels (the
// fit's) on high-density displays; this turns a mouse event's position into drawing pixels.
void mouseToDrawingPixels(SDL_Event& event, SDL_Window* window, const ViewFit& fit);
struct PlayerSettings;

// Adds the controller mappings of gamecontrollerdb.txt in the user's config folder
// ($XDG_CONFIG_HOME/dustup/gamecontrollerdb.txt), if there is one, once the controller subsystem is up; what
// cannot be used is said in the log.
void loadControllerMappings();

class InputMapper {
public:
    // `screens` may be null: nothing then covers the game. A `recorder` is told of what the
    // mapper does to the game besides moving fingers: anything new done so must tell it too, or
    // replays part from the run (docs/replays.md).
    explicit InputMapper(ServiceScreens* screens = nullptr, ReplayRecorder* recorder = nullptr)
        : screens_(screens), recorder_(recorder) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // One device event between frames.
    void handle(const SDL_Event& event, World& world, const ViewFit& fit);
    // The player's settings of the devices: the keys and the controller's buttons of the actions
    // (names the window does not know keep the default, each said in a warning), aim assist,
    // toggle fire and rumble.
    void useSettings(const PlayerSettings& settings);
    // Where the page can vibrate: a rumble asked for is also this vibration of `seconds`.
    std::function<void(float seconds)> vibrate;
    // Whether the on-screen touch controls are wanted: not while the keyboard or a controller
    // is played, again from the next touch or click.
    bool touchControlsWanted() const { return touchControlsWanted_; }
    // The virtual fingers' moves for the coming frame, from the keys and sticks held now.
    void beforeFrame(World& world);
    // The device's touches as the game's fingers; the page's touchcancel callback notes the
    // touches the browser takes away there.
    TouchFingers& touches() { return touches_; }

    // Finger ids of the virtual fingers (real touches use ids below these).
    static constexpr int kMouseFinger = 1000;
    static constexpr int kJoystickFinger = 1001;
    static constexpr int kSwipeFinger = 1002;
    static constexpr int kAimFinger = 1003;

    // The player's actions, in the order of PlayerSettings::actions().
    enum Action {
        kActionUp,
        kActionDown,
        kActionLeft,
        kActionRight,
        kActionDash,
        kActionGun,
        kActionBack,
        kActionFire,
        kActions
    };

private:
    enum { kLeft, kRight, kUp, kDown };
    // The action of a key: its bound key, or a fixed one beside it (the arrows, Q); -1 for none.
    int actionOf(SDL_Scancode key) const;
    int driveKey(SDL_Scancode key) const;
    // The action of a controller's button: its bound button, or a fixed one beside it.
    int padActionOf(Uint8 button) const;
    int driveOf(int action) const;
    // The fire action's key or button went down or up.
    void fireAction(bool down);
    void padButton(const SDL_ControllerButtonEvent& button, bool down, World& world);
    // The rumble the game asked for in the last frame, where the settings and the device allow;
    // first the game is told whether anything here can rumble, when the devices have changed.
    void rumble(World& world);
    // A device event while a service's page shows; false for those kept track of as ever.
    bool handleOnPage(const SDL_Event& event, World& world, const ViewFit& fit);
    void pageControl(int action, bool pressKey);
    void cancelAllFingers(World& world);
    // False for a lift the system cancelled.
    bool handleTouch(Uint32 type, const SDL_TouchFingerEvent& touch, Input& input, const ViewFit& fit);
    void handleMouse(const SDL_Event& event, Input& input, const ViewFit& fit);
    void handleKey(Uint32 type, const SDL_KeyboardEvent& key, World& world);
    void handleController(const SDL_Event& event, World& world);
    void playAction(int action, World& world, bool orBackKey);
    void startSwipe() {
        if (swipeStage_ < 0) swipeStage_ = 0;
    }
    bool focusKey(const SDL_KeyboardEvent& key, World& world);
    bool focusPadButton(int action, Uint8 button, World& world);
    void stickFocus(World& world);
    void moveFocus(World& world, FocusDirection direction);
    bool moveFocusFor(int action, World& world);
    void pressFocus(World& world);
    // A button pressed for a key or a pad button: told to the recorder, then pressed.
    void pressRecorded(World& world, Button& button);
    void enterOrLeaveShop(World& world);
    void pressGunButton(World& world);
    void pressBackKey(World& world);
    void record(ServiceScreens::Action action);
    void pressEscape(World& world, bool orBackKey = true);
    void pressPauseOrResume(World& world);
    bool pressFirstShown(World& world, std::initializer_list<const char*> names);
    Vec2 driveDirection() const;
    Vec2 aimDirection() const;
    void holdJoystick(World& world, Vec2 direction, bool hold);
    void advanceSwipe(World& world);
    void aim(World& world, Vec2 direction);
    void fire(World& world);
    float facing(World& world) const;  // 1 while the character faces right, -1 left
    Vec2 playerScreenPosition(World& world) const;

    ServiceScreens* screens_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
    TouchFingers touches_{kMouseFinger};
    bool held_[4] = {};
    static constexpr std::array<SDL_Scancode, kActions> kDefaultKeys = {
        SDL_SCANCODE_W,     SDL_SCANCODE_S, SDL_SCANCODE_A,      SDL_SCANCODE_D,
        SDL_SCANCODE_SPACE, SDL_SCANCODE_E, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F};
    static constexpr std::array<SDL_GameControllerButton, kActions> kDefaultPadButtons = {
        SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X};
    std::array<SDL_Scancode, kActions> keys_ = kDefaultKeys;
    std::array<SDL_GameControllerButton, kActions> padButtons_ = kDefaultPadButtons;
    bool aimAssist_ = true;
    bool toggleFire_ = false;
    bool rumbleOn_ = true;
    bool rumbleKnown_ = false;  // the game has been told whether anything can rumble
    bool touchControlsWanted_ = true;
    SDL_GameController* controller_ = nullptr;
    bool joystickDown_ = false;
    bool aimDown_ = false;
    Vec2 aimAt_{};            // where the aiming finger is
    bool fireHeld_ = false;   // the fire action is on: its key or button held, or toggled on
    bool mouseAims_ = false;  // the mouse has moved over the window: the fire action aims at it
    Vec2 mouseAt_{};
    Vec2 joystickCentre_{};
    int swipeStage_ = -1;  // -1: no swipe; otherwise frames since Space
    Vec2 swipeStart_{};
    Vec2 lastDrive_{1, 0};      // the way the keys or the left stick last drove
    bool dashDrive_ = false;    // the swipe drives the joystick itself
    bool stickCentred_ = true;  // the left stick has been back in its centre since it moved the focus
};

}  // namespace dustup

#include "frontend/InputMapper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "frontend/Renderer.h"
#include "frontend/ServiceScreens.h"
#include "game/AimTarget.h"
#include "game/Tags.h"
#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/services/PlayerFiles.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widget.h"
#include "session/ReplayRecorder.h"

namespace dustup {

namespace {

namespace fs = std::filesystem;

constexpr float kStickDeadZone = 0.25f;
constexpr std::uintmax_t kMappingFileLimit = 4u << 20;
constexpr float kSwipeLength = 240;      // the dash drag, in one frame
constexpr int kSwipeEnd = 7;             // the stage after which the joystick finger goes
constexpr float kAimDistance = 200;      // pixels from the character to the right stick's aim point
constexpr float kReaim = 24;             // pixels the fire target moves before the aiming finger follows
constexpr float kStickFocusPush = 0.6f;  // how far the left stick is pushed to move the focus

// Depth first, an object's own components before its children's, and the first match wins. An
// inactive object hides its whole subtree. The cast also matches classes derived from T.
template <class T, class Accept>
T* findInScene(Object& o, const Accept& accept) {
    if (!o.activeInScene()) return nullptr;
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->activeAndEnabled() && accept(*t)) return t;
    for (const auto& child : o.children())
        if (T* t = findInScene<T>(*child, accept)) return t;
    return nullptr;
}

template <class T, class Accept>
T* findInScene(World& world, const Accept& accept) {
    for (const auto& root : world.roots())
        if (T* t = findInScene<T>(*root, accept)) return t;
    return nullptr;
}

Object* findTagged(Object& o, const Tag& tag) {
    if (!o.activeInScene()) return nullptr;
    if (o.compareTag(tag)) return &o;
    for (const auto& child : o.children())
        if (Object* found = findTagged(*child, tag)) return found;
    return nullptr;
}

float stickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    // With no controller the stick reads as centred, so callers need no check of their own.
    if (!c) return 0;
    // SDL axes run from -32768 to 32767, so one end comes out just past -1 and needs the clamp.
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

Vec2 deadZoned(Vec2 v) {
    float len = std::hypot(v.x, v.y);
    if (len < kStickDeadZone) return {};
    if (len > 1) v.x /= len, v.y /= len;
    return v;
}

}  // namespace

void mouseToDrawingPixels(SDL_Event& e, SDL_Window* window, const ViewFit& fit) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0 || (w == fit.windowWidth && h == fit.windowHeight)) return;
    auto scale = [](Sint32& v, int pixels, int points) {
        v = static_cast<Sint32>(static_cast<long long>(v) * pixels / points);
    };
    if (e.type == SDL_MOUSEMOTION) {
        scale(e.motion.x, fit.windowWidth, w), scale(e.motion.y, fit.windowHeight, h);
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        scale(e.button.x, fit.windowWidth, w), scale(e.button.y, fit.windowHeight, h);
    }
}

void loadControllerMappings() {
    fs::path dir = userConfigDirectory();
    if (dir.empty()) return;
    fs::path file = dir / "gamecontrollerdb.txt";
    std::error_code error;
    if (!fs::exists(file, error)) return;
    auto size = fs::file_size(file, error);
    if (error || size > kMappingFileLimit) {
        logWarning(file.string() + ": not read (" + (error ? error.message() : "larger than 4 MiB") + ")");
        return;
    }
    int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0)
        logWarning(file.string() + ": " + SDL_GetError());
    else if (added == 0)
        logWarning(file.string() + ": no line is a controller mapping this system can use");
    else
        logInfo(file.string() + ": " + std::to_string(added) + " controller mappings");
}

namespace {

// The keys and buttons that keep their actions beside the bound ones.
constexpr std::pair<SDL_Scancode, int> kFixedKeys[] = {
    {SDL_SCANCODE_UP, InputMapper::kActionUp},     {SDL_SCANCODE_DOWN, InputMapper::kActionDown},
    {SDL_SCANCODE_LEFT, InputMapper::kActionLeft}, {SDL_SCANCODE_RIGHT, InputMapper::kActionRight},
    {SDL_SCANCODE_Q, InputMapper::kActionGun},     {SDL_SCANCODE_AC_BACK, InputMapper::kActionBack}};
constexpr std::pair<SDL_GameControllerButton, int> kFixedButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, InputMapper::kActionUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputMapper::kActionDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputMapper::kActionLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputMapper::kActionRight},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputMapper::kActionGun},
    {SDL_CONTROLLER_BUTTON_BACK, InputMapper::kActionBack}};

// The action a key or button is bound to, else the one it keeps beside them; -1 for none.
template <class Code, std::size_t Actions, std::size_t Fixed>
int actionFor(const std::array<Code, Actions>& bound, int code, const std::pair<Code, int> (&fixed)[Fixed]) {
    for (std::size_t a = 0; a < Actions; ++a)
        if (static_cast<int>(bound[a]) == code) return static_cast<int>(a);
    for (const auto& [c, action] : fixed)
        if (static_cast<int>(c) == code) return action;
    return -1;
}

// The code of a key's or button's name; for a name the window does not know, the action's
// default, said in a warning.
template <class Code, class FromName, class ToName>
Code codeOr(const std::string& name, Code unknown, Code fallback, FromName fromName, ToName toName, const char* what,
            const std::string& action) {
    Code code = fromName(name.c_str());
    if (code != unknown) return code;
    logWarning(std::string("no ") + what + " is called \"" + name + "\"; " + action + " keeps " + toName(fallback));
    return fallback;
}

}  // namespace

int InputMapper::actionOf(SDL_Scancode key) const { return actionFor(keys_, key, kFixedKeys); }

int InputMapper::padActionOf(Uint8 button) const { return actionFor(padButtons_, button, kFixedButtons); }

int InputMapper::driveKey(SDL_Scancode key) const { return driveOf(actionOf(key)); }

int InputMapper::driveOf(int action) const {
    switch (action) {
        case kActionUp:
            return kUp;
        case kActionDown:
            return kDown;
        case kActionLeft:
            return kLeft;
        case kActionRight:
            return kRight;
        default:
            return -1;
    }
}

void InputMapper::useSettings(const PlayerSettings& settings) {
    for (std::size_t action = 0; action < kActions; ++action) {
        const std::string& actionName = PlayerSettings::actions()[action];
        keys_[action] = codeOr(settings.keyFor(action), SDL_SCANCODE_UNKNOWN, kDefaultKeys[action],
                               SDL_GetScancodeFromName, SDL_GetScancodeName, "key", actionName);
        padButtons_[action] = codeOr(settings.padButtonFor(action), SDL_CONTROLLER_BUTTON_INVALID,
                                     kDefaultPadButtons[action], SDL_GameControllerGetButtonFromString,
                                     SDL_GameControllerGetStringForButton, "controller button", actionName);
    }
    aimAssist_ = settings.aimAssist;
    toggleFire_ = settings.toggleFire;
    rumbleOn_ = settings.rumble;
}

InputMapper::~InputMapper() {
    if (controller_) SDL_GameControllerClose(controller_);
}

bool InputMapper::handleOnPage(const SDL_Event& e, World& world, const ViewFit& fit) {
    switch (e.type) {
        case SDL_FINGERDOWN:
            screens_->setControlFocused(false);
            record(screens_->tap(fit.toScreen(e.tfinger.x * static_cast<float>(fit.windowWidth),
                                              e.tfinger.y * static_cast<float>(fit.windowHeight)),
                                 world.screen()));
            return true;
        case SDL_FINGERUP:
            touches_.forget(e.tfinger.fingerId, world.input());
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                screens_->setControlFocused(false),
                    record(screens_->tap(fit.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                         world.screen()));
            return true;
        case SDL_FINGERMOTION:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            return true;
        case SDL_KEYDOWN:
            // Keys held now still drive the character once the page is gone.
            if (int dir = driveKey(e.key.keysym.scancode); dir >= 0) held_[dir] = true;
            if (!e.key.repeat) {
                const SDL_Scancode k = e.key.keysym.scancode;
                pageControl(actionOf(k), k == SDL_SCANCODE_RETURN || k == SDL_SCANCODE_KP_ENTER);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            pageControl(padActionOf(e.cbutton.button), e.cbutton.button == SDL_CONTROLLER_BUTTON_A);
            return true;
        default:
            return false;
    }
}

// A key or pad button on a service's page: back is the page's back; the first other press shows
// the focus on its control and the next press of the focus (Enter, A, the dash) presses it.
void InputMapper::pageControl(int action, bool pressKey) {
    if (action == kActionBack) return record(screens_->back());
    if (!screens_->controlFocused()) return screens_->setControlFocused(true);
    if (pressKey || action == kActionDash) record(screens_->pressControl());
}

void InputMapper::cancelAllFingers(World& world) {
    Input& input = world.input();
    touches_.cancelAll(input);
    for (int finger : {kMouseFinger, kJoystickFinger, kSwipeFinger, kAimFinger}) input.fingerCancel(finger);
    joystickDown_ = aimDown_ = false;
    swipeStage_ = -1;
}

void InputMapper::handle(const SDL_Event& e, World& world, const ViewFit& fit) {
    if (screens_ && screens_->showing() && handleOnPage(e, world, fit)) return;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (handleTouch(e.type, e.tfinger, world.input(), fit)) touchControlsWanted_ = true;
            world.input().setDeviceInUse(Input::Device::Touch);
            Focus::of(world).setShown(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                touchControlsWanted_ = true;
                Focus::of(world).setShown(false);
                world.input().setDeviceInUse(Input::Device::Touch);
            }
            handleMouse(e, world.input(), fit);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e.type, e.key, world);
            break;
        case SDL_WINDOWEVENT:
            // Keys lifted while the window was away would otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (bool& h : held_) h = false;
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handleController(e, world);
            break;
        case SDL_JOYDEVICEADDED:
            if (!SDL_IsGameController(e.jdevice.which)) {
                const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
                logWarning(std::string("the controller \"") + (name ? name : "unnamed") +
                           "\" has no mapping, so the game cannot read it; add its line (the "
                           "gamecontrollerdb.txt format) to gamecontrollerdb.txt in the game's config folder "
                           "and start the game again");
            }
            break;
        default:
            break;
    }
}

bool InputMapper::handleTouch(Uint32 type, const SDL_TouchFingerEvent& t, Input& input, const ViewFit& fit) {
    Vec2 p = fit.toScreen(t.x * static_cast<float>(fit.windowWidth), t.y * static_cast<float>(fit.windowHeight));
    if (type == SDL_FINGERUP) return touches_.up(t.fingerId, p, input);
    if (type == SDL_FINGERDOWN)
        touches_.down(t.fingerId, p, input);
    else
        touches_.move(t.fingerId, p, input);
    return true;
}

// Touches also arrive as mouse events; those are already fingers.
void InputMapper::handleMouse(const SDL_Event& e, Input& input, const ViewFit& fit) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        mouseAt_ = fit.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        mouseAims_ = true;
        if (e.motion.state & SDL_BUTTON_LMASK) input.fingerMove(kMouseFinger, mouseAt_);
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    Vec2 p = fit.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.fingerDown(kMouseFinger, p);
    } else {
        input.fingerMove(kMouseFinger, p);
        input.fingerUp(kMouseFinger);
    }
}

void InputMapper::handleKey(Uint32 type, const SDL_KeyboardEvent& k, World& world) {
    touchControlsWanted_ = false;
    world.input().setDeviceInUse(Input::Device::Keyboard);
    // A key the game listens for (rebinding) is only named to it.
    if (world.input().listeningForKey()) {
        if (type == SDL_KEYDOWN && !k.repeat) world.input().keyPressed(SDL_GetScancodeName(k.keysym.scancode));
        return;
    }
    if (int dir = driveKey(k.keysym.scancode); dir >= 0) held_[dir] = type == SDL_KEYDOWN;
    if (actionOf(k.keysym.scancode) == kActionFire && !k.repeat) fireAction(type == SDL_KEYDOWN);
    if (type != SDL_KEYDOWN) return;
    if (k.keysym.scancode == SDL_SCANCODE_TAB && !k.repeat) return enterOrLeaveShop(world);
    if (Focus::of(world).active() && focusKey(k, world)) return;
    if (k.repeat) return;
    const int action = actionOf(k.keysym.scancode);
    if (action == kActionBack && k.keysym.scancode == SDL_SCANCODE_AC_BACK) return pressBackKey(world);
    playAction(action, world, true);
}

// An action's key or button pressed in play: the dash, the gun button, the way back (Escape's
// order, ending in the platform's back key when `orBackKey`).
void InputMapper::playAction(int action, World& world, bool orBackKey) {
    switch (action) {
        case kActionDash:
            startSwipe();
            break;
        case kActionGun:
            pressGunButton(world);
            break;
        case kActionBack:
            pressEscape(world, orBackKey);
            break;
        default:
            break;
    }
}

// While a panel takes the focus, the movement keys move it and Enter or the dash key presses
// it; a held key repeats its move. False for a key the panel leaves to play (back, gun).
bool InputMapper::focusKey(const SDL_KeyboardEvent& k, World& world) {
    if (k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
        if (!k.repeat) pressFocus(world);
        return true;
    }
    const int action = actionOf(k.keysym.scancode);
    if (moveFocusFor(action, world)) return true;
    if (action != kActionDash) return false;
    if (!k.repeat) pressFocus(world);
    return true;
}

// A movement action moves the focus its way; false for any other action.
bool InputMapper::moveFocusFor(int action, World& world) {
    static constexpr std::pair<int, FocusDirection> kMoves[] = {{kActionUp, FocusDirection::Up},
                                                                {kActionDown, FocusDirection::Down},
                                                                {kActionLeft, FocusDirection::Left},
                                                                {kActionRight, FocusDirection::Right}};
    for (const auto& [moving, direction] : kMoves)
        if (action == moving) {
            moveFocus(world, direction);
            return true;
        }
    return false;
}

// The first key or pad press shows the focus where it is; the next ones move it.
void InputMapper::moveFocus(World& world, FocusDirection direction) {
    Focus& focus = Focus::of(world);
    if (!focus.shown()) {
        focus.setShown(true);
        focus.focused();
        return;
    }
    if (Button* step = focus.move(direction).button) pressRecorded(world, *step);
}

void InputMapper::pressFocus(World& world) {
    Focus& focus = Focus::of(world);
    focus.setShown(true);
    if (Button* b = focus.press().button) pressRecorded(world, *b);
}

void InputMapper::pressRecorded(World& world, Button& button) {
    if (recorder_) recorder_->buttonPressed(button.object());
    button.press();
    Focus::of(world).focused();
}

void InputMapper::handleController(const SDL_Event& e, World& world) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
        rumbleKnown_ = false;
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
        rumbleKnown_ = false;
    } else {
        padButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN, world);
    }
}

void InputMapper::padButton(const SDL_ControllerButtonEvent& b, bool down, World& world) {
    Input& input = world.input();
    touchControlsWanted_ = false;
    input.setDeviceInUse(Input::Device::Pad);
    // A button the game listens for (rebinding) is only named to it; Start and the guide keep theirs.
    if (input.listeningForKey()) {
        if (down && b.button != SDL_CONTROLLER_BUTTON_START && b.button != SDL_CONTROLLER_BUTTON_GUIDE)
            input.keyPressed(std::string(Input::kPadButtonPrefix) +
                             SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b.button)));
        return;
    }
    const int action = padActionOf(b.button);
    if (int dir = driveOf(action); dir >= 0) held_[dir] = down;
    if (action == kActionFire) {
        fireAction(down);
        mouseAims_ = false;
    }
    if (!down) return;
    if (b.button == SDL_CONTROLLER_BUTTON_START) return pressPauseOrResume(world);
    if (b.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER && action < 0) return enterOrLeaveShop(world);
    if (Focus::of(world).active() && focusPadButton(action, b.button, world)) return;
    // Never the platform's back key: the main menu's Quit is a button of its own.
    playAction(action, world, false);
}

// Held: fires while down. Toggle: each press starts or stops it.
void InputMapper::fireAction(bool down) {
    if (!toggleFire_)
        fireHeld_ = down;
    else if (down)
        fireHeld_ = !fireHeld_;
}

// The movement buttons move the focus; A or the dash button presses it.
bool InputMapper::focusPadButton(int action, Uint8 button, World& world) {
    if (moveFocusFor(action, world)) return true;
    if (action != kActionDash && button != SDL_CONTROLLER_BUTTON_A) return false;
    pressFocus(world);
    return true;
}

void InputMapper::rumble(World& world) {
    if (!rumbleKnown_) {
        world.input().setRumbleAvailable((controller_ && SDL_GameControllerHasRumble(controller_)) ||
                                         static_cast<bool>(vibrate));
        rumbleKnown_ = true;
    }
    float strength = 0, seconds = 0;
    if (!world.input().takeRumble(strength, seconds) || !rumbleOn_) return;
    const auto ms = static_cast<Uint32>(seconds * 1000);
    if (controller_) {
        const auto low = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
        SDL_GameControllerRumble(controller_, low, static_cast<Uint16>(low / 2), ms);
    }
    if (vibrate) vibrate(seconds);
}

// The left stick moves the focus once each time it leaves its centre.
void InputMapper::stickFocus(World& world) {
    Vec2 v{stickAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX), -stickAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)};
    float len = std::hypot(v.x, v.y);
    if (len < kStickDeadZone) {
        stickCentred_ = true;
        return;
    }
    if (!stickCentred_ || len < kStickFocusPush) return;
    stickCentred_ = false;
    touchControlsWanted_ = false;
    world.input().setDeviceInUse(Input::Device::Pad);
    if (std::fabs(v.x) > std::fabs(v.y))
        moveFocus(world, v.x < 0 ? FocusDirection::Left : FocusDirection::Right);
    else
        moveFocus(world, v.y < 0 ? FocusDirection::Down : FocusDirection::Up);
}

// Tab or the left shoulder takes the focus to the shop row beside play, and back to play.
void InputMapper::enterOrLeaveShop(World& world) {
    Focus& focus = Focus::of(world);
    if (!focus.enterOrLeave()) return;
    focus.setShown(true);
    focus.focused();
}

void InputMapper::pressGunButton(World& world) {
    Button* b = findInScene<Button>(
        world, [](const Button& b) { return b.interactable && b.object().name.find("Gun") != std::string::npos; });
    if (b) pressRecorded(world, *b);
}

void InputMapper::pressBackKey(World& world) {
    if (recorder_) recorder_->backKey();
    world.application().pressBackKey();
}

void InputMapper::record(ServiceScreens::Action action) {
    if (!recorder_) return;
    switch (action) {
        case ServiceScreens::Action::SkippedAd:
            recorder_->adSkipped();
            break;
        case ServiceScreens::Action::ClickedAd:
            recorder_->adClicked();
            break;
        case ServiceScreens::Action::ClosedPage:
            recorder_->pageClosed();
            break;
        case ServiceScreens::Action::None:
            break;
    }
}

// Escape is the desktop's way back: it leaves the shop row entered, resumes a paused level, closes an open panel (a
// menu panel, the settings over the pause panel), pauses a running level, and only where none of these is on screen is
// it the platform's back key (when `orBackKey`), and then never inside a level.
void InputMapper::pressEscape(World& world, bool orBackKey) {
    if (Focus::of(world).leave()) return;
    if (!pressFirstShown(world, {"ResumeButton", "BackButton", "PauseButton"}) && orBackKey && world.sceneIndex() < 1)
        pressBackKey(world);
}

// Presses the first of the named buttons that shows and can be pressed; false for none.
bool InputMapper::pressFirstShown(World& world, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        Button* b =
            findInScene<Button>(world, [name](const Button& b) { return b.interactable && b.object().name == name; });
        if (b) return pressRecorded(world, *b), true;
    }
    return false;
}

// Start pauses a running level and resumes a paused one.
void InputMapper::pressPauseOrResume(World& world) { pressFirstShown(world, {"ResumeButton", "PauseButton"}); }

Vec2 InputMapper::driveDirection() const {
    Vec2 d{static_cast<float>(held_[kRight] - held_[kLeft]), static_cast<float>(held_[kUp] - held_[kDown])};
    if (d.x != 0 || d.y != 0) {
        float len = std::hypot(d.x, d.y);
        return {d.x / len, d.y / len};
    }
    // Stick y runs down.
    return deadZoned(
        {stickAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX), -stickAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)});
}

Vec2 InputMapper::aimDirection() const {
    return deadZoned(
        {stickAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX), -stickAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY)});
}

Vec2 InputMapper::playerScreenPosition(World& world) const {
    const Screen& s = world.screen();
    Vec2 fallback{s.width * 0.5f, s.height * 0.5f};
    Camera* cam = world.mainCamera();
    if (!cam) return fallback;
    for (const auto& root : world.roots())
        if (Object* player = findTagged(*root, tags::Player)) {
            Vec3 p = cam->worldToScreen(player->transform.position());
            return {p.x, p.y};
        }
    return fallback;
}

// `hold` with a zero direction rests the finger on the centre: aiming alone still needs it there
// as the first touch.
void InputMapper::holdJoystick(World& world, Vec2 direction, bool hold) {
    Input& input = world.input();
    if (!hold) {
        if (joystickDown_) input.fingerUp(kJoystickFinger);
        joystickDown_ = false;
        return;
    }
    Joystick* stick = findInScene<Joystick>(world, [](const Joystick&) { return true; });
    if (!stick) return;
    Vec3 c = stick->screenPosition();
    if (!joystickDown_) {
        // The finger lands on the centre first, so that the control takes it, then drags.
        input.fingerDown(kJoystickFinger, {c.x, c.y});
        joystickDown_ = true;
        return;
    }
    float reach = stick->reach();
    // The centre is read anew each frame. With centre (200, 150) and reach 80, direction (1, 0)
    // puts the finger at (280, 150).
    input.fingerMove(kJoystickFinger, {c.x + direction.x * reach, c.y + direction.y * reach});
}

void InputMapper::advanceSwipe(World& world) {
    // Frame 0 puts the joystick finger down if it is not, so that the drag is the second touch.
    Input& input = world.input();
    switch (swipeStage_) {
        case 1:
            swipeStart_ = playerScreenPosition(world);
            input.fingerDown(kSwipeFinger, swipeStart_);
            break;
        case 2:
            input.fingerMove(kSwipeFinger, {swipeStart_.x + kSwipeLength, swipeStart_.y});
            break;
        case 3:
            input.fingerUp(kSwipeFinger);
            break;
        default:
            break;
    }
    // The joystick finger stays a few frames more, so the lift is read with two touches down.
    swipeStage_ = swipeStage_ >= kSwipeEnd ? -1 : swipeStage_ + 1;
}

void InputMapper::aim(World& world, Vec2 direction) {
    Input& input = world.input();
    bool aiming = direction.x != 0 || direction.y != 0;
    if (!aiming) {
        if (aimDown_) input.fingerUp(kAimFinger);
        aimDown_ = false;
        return;
    }
    Vec2 from = playerScreenPosition(world);
    Vec2 at{from.x + direction.x * kAimDistance, from.y + direction.y * kAimDistance};
    if (aimDown_)
        input.fingerMove(kAimFinger, at);
    else
        input.fingerDown(kAimFinger, at);
    aimDown_ = true;
    aimAt_ = at;
}

void InputMapper::beforeFrame(World& world) {
    touches_.eventsTaken();
    rumble(world);
    if (screens_ && screens_->showing()) return cancelAllFingers(world);
    Focus& focus = Focus::of(world);
    if (focus.active()) {
        stickFocus(world);
        if (focus.shown()) focus.focused();
    }
    // In the shop row the movement keys and the stick move the focus; the character stands.
    Vec2 drive = focus.inRequested() ? Vec2{} : driveDirection();
    Vec2 aimAt = aimDirection();
    bool driving = drive.x != 0 || drive.y != 0;
    bool aiming = aimAt.x != 0 || aimAt.y != 0;
    if (driving) lastDrive_ = drive;
    // A stick moved is a controller played: the on-screen joystick hides at once.
    if (driving || aiming) touchControlsWanted_ = false;
    const bool keyDrives = held_[kLeft] || held_[kRight] || held_[kUp] || held_[kDown];
    if (aiming || (driving && !keyDrives)) world.input().setDeviceInUse(Input::Device::Pad);
    // The dash only speeds up the joystick's walk: with nothing held, the joystick finger
    // drives the way the character last went, through the swipe and the frames after the lift.
    if (swipeStage_ == 0) dashDrive_ = !driving;
    if (swipeStage_ >= 0 && dashDrive_ && !driving) drive = lastDrive_;
    bool firing = fireHeld_ && !aiming;
    holdJoystick(world, drive, driving || aiming || firing || swipeStage_ >= 0);
    if (swipeStage_ >= 0) advanceSwipe(world);
    if (firing)
        fire(world);
    else
        aim(world, aimAt);
}

// The fire action aims where the mouse points once it has moved over the window, else (with aim
// assist) at the nearest enemy on the screen, else the way the character faces; the finger stays still (held
// fire) until the target has moved a little.
void InputMapper::fire(World& world) {
    Vec2 from = playerScreenPosition(world);
    Vec2 at{};
    if (mouseAims_)
        at = mouseAt_;
    else if (!aimAssist_ || !nearestEnemyOnScreen(world, from, at))
        at = {from.x + facing(world) * kAimDistance, from.y};
    Input& input = world.input();
    if (!aimDown_) {
        input.fingerDown(kAimFinger, at);
    } else if (std::hypot(at.x - aimAt_.x, at.y - aimAt_.y) > kReaim) {
        input.fingerMove(kAimFinger, at);
    } else {
        return;
    }
    aimDown_ = true;
    aimAt_ = at;
}

float InputMapper::facing(World& world) const {
    for (const auto& root : world.roots())
        if (Object* player = findTagged(*root, tags::Player))
            return player->transform.localScale().x < 0 ? -1.0f : 1.0f;
    return 1;
}

}  // namespace dustup

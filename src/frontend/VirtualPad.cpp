/*
 * Parses a timed script of controller input and plays it on a virtual SDL joystick.
 * fromEnvironment() reads the whole script before it attaches anything, so a bad line leaves no
 * device behind. The clock starts as the object is constructed, and each call of play() applies
 * the lines that have come due, next_ keeping the place between calls.
 */
#include "frontend/VirtualPad.h"

#include <cstdlib>
#include <sstream>

#include "platform/base/Logger.h"
#include "platform/base/TextFile.h"

namespace dustup {

namespace {

constexpr double kLongestScript = 24 * 3600;

}  // namespace

std::vector<VirtualPad::Line> VirtualPad::parse(const std::string& text, std::string& error) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string row;
    double last = 0;
    for (int number = 1; std::getline(in, row); ++number) {
        // Cut before the fields are read, so a row holding only a comment counts as blank.
        if (auto hash = row.find('#'); hash != std::string::npos) row.erase(hash);
        std::istringstream fields(row);
        std::string name;
        Line line;
        if (!(fields >> line.seconds)) {
            // A blank row, or one with just the "\r" of a Windows line end, is skipped; anything
            // else without a time is an error.
            if (row.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": no time";
            return {};
        }
        std::string rest;
        // The value is read as an int, so "0.5" leaves ".5" behind as a further field and is
        // refused.
        if (!(fields >> name >> line.value) || (fields >> rest)) {
            error = "line " + std::to_string(number) + ": not SECONDS CONTROL VALUE";
            return {};
        }
        // Equal times pass, so several controls can change at once; last starts at 0, which
        // refuses negative times.
        if (!(line.seconds >= last && line.seconds <= kLongestScript)) {
            error = "line " + std::to_string(number) + ": a time before the line above it, or beyond a day";
            return {};
        }
        last = line.seconds;
        if (!read(name, line)) {
            error =
                "line " + std::to_string(number) + ": no control \"" + name + "\" takes " + std::to_string(line.value);
            return {};
        }
        lines.push_back(line);
    }
    return lines;
}

// The control a line names, and whether its value fits it.
bool VirtualPad::read(const std::string& name, Line& line) {
    // Button names are tried first; a name that is no button must be an axis.
    if (SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        b != SDL_CONTROLLER_BUTTON_INVALID) {
        line.control = b;
        return line.value == 0 || line.value == 1;
    }
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    line.axis = true, line.control = a;
    return a != SDL_CONTROLLER_AXIS_INVALID && line.value >= -32768 && line.value <= 32767;
}

std::unique_ptr<VirtualPad> VirtualPad::fromEnvironment() {
    const char* file = std::getenv("DUSTUP_VIRTUAL_PAD");
    if (!file || !*file) return nullptr;
    std::string text, error;
    if (!readTextFile(file, text, error)) {
        logError(std::string(file) + ": " + error + "; no virtual controller");
        return nullptr;
    }
    std::vector<Line> lines = parse(text, error);
    // The error decides, not the lines: a script of comments alone is valid and gives a pad that
    // does nothing.
    if (!error.empty()) {
        logError(std::string(file) + ": " + error + "; no virtual controller");
        return nullptr;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Dustup virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick) {
        logError(std::string("cannot attach a virtual controller: ") + SDL_GetError());
        // The device may be attached yet fail to open; no VirtualPad exists yet whose destructor
        // would detach it.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    logInfo(std::string("a virtual controller plays ") + file);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<VirtualPad>(new VirtualPad(joystick, index, std::move(lines)));
}

VirtualPad::~VirtualPad() {
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(deviceIndex_);
}

void VirtualPad::play() {
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - attached_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    // A late call catches up in script order: a press and a release both due are set one after the
    // other, and the release stands.
    for (; next_ < lines_.size() && lines_[next_].seconds <= seconds; ++next_) {
        const Line& line = lines_[next_];
        if (line.axis)
            SDL_JoystickSetVirtualAxis(joystick_, line.control, static_cast<Sint16>(line.value));
        else
            SDL_JoystickSetVirtualButton(joystick_, line.control, static_cast<Uint8>(line.value));
    }
}

}  // namespace dustup

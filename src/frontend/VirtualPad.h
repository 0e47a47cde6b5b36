#pragma once
// A test hook: a game controller played from a script inside the window's own process. With
// DUSTUP_VIRTUAL_PAD naming a script file, the window attaches one of SDL's virtual
// controllers once its controller subsystem is up; the game finds it as it finds any pad (its
// events come from SDL), and the script sets its buttons and sticks on real time.
//
// A script line is "SECONDS CONTROL VALUE": the seconds since the pad was attached (as the window
// opened), an SDL
// game-controller button ("a", "start", "dpdown") with 1 for down and 0 for up, or an axis
// ("leftx", "righty") with -32768 to 32767. Lines run in order, each once its time has come;
// "#" starts a comment. A script that cannot be read is
// said in the log and no pad is attached.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace dustup {

class VirtualPad {
public:
    // The pad of the script DUSTUP_VIRTUAL_PAD names, attached; null when none is named or it
    // cannot be used (said in the log).
    static std::unique_ptr<VirtualPad> fromEnvironment();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    struct Line {
        double seconds = 0;
        bool axis = false;
        int control = 0;  // an SDL_GameControllerButton or SDL_GameControllerAxis
        int value = 0;
    };
    // The lines of a script's text, or empty with `error` set (naming the line).
    static std::vector<Line> parse(const std::string& text, std::string& error);

    // Sets the controls of the lines due by now.
    void play();

private:
    static bool read(const std::string& name, Line& line);
    VirtualPad(SDL_Joystick* joystick, int deviceIndex, std::vector<Line> lines)
        : joystick_(joystick), deviceIndex_(deviceIndex), lines_(std::move(lines)) {}

    SDL_Joystick* joystick_;
    int deviceIndex_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    Uint64 attached_ = SDL_GetPerformanceCounter();
};

}  // namespace dustup

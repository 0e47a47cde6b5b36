#pragma once
// Level one headless, in this process and as a whole `dustup sim` process, and the window's
// start against a bare SDL2 program: the measurements of the game's own runs.
#include <optional>
#include <string>
#include <vector>

namespace dustup::bench {

// Game seconds per wall second over `frames` frames of level one with the character standing
// still, once the level has settled (it is entered through the menu, as a player would).
double levelOneSteadyRate(int frames);

// The playthrough of level one: its length in game seconds (run here once, which also shows
// that it passes), then the whole `dustup sim` process's wall seconds for one run.
double playthroughGameSeconds();
double playthroughProcessSeconds();

// Wall seconds of one whole process from exec to exit: `dustup sim` to level one's first frame,
// `dustup check` of all the content, and the bare program linking the same libraries.
double simToLevelOneSeconds();
double checkContentSeconds();
double bareHeadlessSeconds();

// One start of a window program, up to its first presented frame.
struct WindowStart {
    double seconds = 0;   // process start to the line it prints after its first present
    long residentKb = 0;  // its resident memory then
    std::string costs;    // the program's own account of where the time went, if it gives one
};
// Empty when there is no display to open a window on.
std::optional<WindowStart> startDustupWindow();
std::optional<WindowStart> startBareWindow();

}  // namespace dustup::bench

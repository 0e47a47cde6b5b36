#pragma once
// The window program, dustup-window, installed beside dustup: it alone loads the window's
// libraries, so that the headless commands start without them.
namespace dustup {

// Replaces this process with the window program, given the same arguments; returns 1 (having
// said why) only when it cannot be started.
int runWindowProgram(char** argv);

}  // namespace dustup

#include "app/CommandLine.h"

// The headless program: the window's commands go on to the window program.
int main(int argc, char** argv) { return dustup::runCommandLine(argc, argv, {}); }

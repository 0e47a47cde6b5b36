/*
 * Starts the command line with all four window handlers filled in, so none is null.
 */
#include "app/CommandLine.h"
#include "frontend/PlayCommand.h"
#include "tools/ReplayCommand.h"
#include "tools/ShotCommand.h"

int main(int argc, char** argv) {
    return dustup::runCommandLine(
        argc, argv, {&dustup::playCommand, &dustup::shotCommand, &dustup::replayCommand, &dustup::editCommand});
}

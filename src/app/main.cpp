#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/PlayCommand.h"
#include "session/GameSession.h"
#include "tools/Check.h"
#include "tools/Scenario.h"
#include "tools/ShotCommand.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: dustup [--content DIR] play [--size WxH] [--fullscreen] [--frames K] [--screenshot FILE.png]\n"
                 "       dustup [--content DIR] shot --scene N [--frames K] [--character 0-3] --out FILE.png\n"
                 "       dustup [--content DIR] shot --scenario FILE [--scene N] [--frames K] --out FILE.png\n"
                 "       dustup [--content DIR] check [FILES...]\n"
                 "       dustup [--content DIR] sim SCENARIO.json\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path content = dustup::GameSession::defaultContentRoot();
    if (args.size() >= 2 && args[0] == "--content") {
        content = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    std::string command = args.empty() ? "play" : args[0];
    std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (command == "check") return dustup::runCheck(content, rest, std::cout);
    if (command == "sim") {
        if (rest.size() != 1) return usage();
        return dustup::runScenario(rest[0], content, std::cout, std::cerr);
    }
    if (command == "play") return dustup::playCommand(content, rest);
    if (command == "shot") return dustup::shotCommand(content, rest);
    return usage();
}

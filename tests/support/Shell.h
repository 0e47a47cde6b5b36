#pragma once
// Runs a shell command as a user would, for tests of the dustup executable.
#include <string>

namespace dustup::test {

struct Finished {
    int code = -1;    // the exit code; -1 when the command did not exit on its own
    std::string out;  // what it wrote on standard output
};

Finished runShell(const std::string& command);

}  // namespace dustup::test

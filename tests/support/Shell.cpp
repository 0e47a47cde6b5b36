/*
 * Runs a command through the shell, collects its standard output until that closes, then waits for
 * it to end and decodes its status.
 */
#include "support/Shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace dustup::test {

Finished runShell(const std::string& command) {
    Finished r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace dustup::test

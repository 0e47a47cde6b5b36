/*
 * Replaces this process with dustup-window from the same folder, passing the arguments on
 * unchanged.
 */
#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/Logger.h"

namespace dustup {

int runWindowProgram(char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path program = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "dustup-window";
    const std::string path = program.string();
    // Returns only on failure, so the lines after it are the error path.
    execv(path.c_str(), argv);
    logError("cannot start the window program " + path + ": " + std::strerror(errno));
    return 1;
}

}  // namespace dustup

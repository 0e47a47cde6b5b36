#include "platform/base/Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace dustup::logger {

namespace {

struct State {
    bool verbose = false;
    std::FILE* file = nullptr;
    std::string path;
    bool failed = false;
    ~State() {
        if (file) std::fclose(file);
    }
};

State& state() {
    static State s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    return "";
}

}  // namespace

void setVerbose(bool on) { state().verbose = on; }

bool openFile(const std::filesystem::path& file, std::string& error) {
    closeFile();
    // Opened without blocking, so that a pipe cannot hold the program; only a file or a device
    // (/dev/null) is taken.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    const char* reason = fd < 0 ? std::strerror(errno) : nullptr;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))))
        reason = "not a regular file";
    std::FILE* f = reason ? nullptr : ::fdopen(fd, "a");
    if (!f) {
        if (fd >= 0) ::close(fd);
        error = "cannot write the log file " + file.string() + ": " + (reason ? reason : std::strerror(errno));
        return false;
    }
    state().file = f;
    state().path = file.string();
    return true;
}

void closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void write(LogLevel level, std::string_view message) {
    State& s = state();
    const int length = static_cast<int>(message.size());
    if (level <= LogLevel::Warning || s.verbose) std::fprintf(stderr, "dustup: %.*s\n", length, message.data());
    if (!s.file) return;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    if (std::fprintf(s.file, "%s %s: %.*s\n", stamp, levelName(level), length, message.data()) >= 0 &&
        std::fflush(s.file) == 0)
        return;
    // Told once on stderr, and the log file is given up.
    std::fprintf(stderr, "dustup: cannot write the log file %s: %s\n", s.path.c_str(), std::strerror(errno));
    std::fclose(s.file);
    s.file = nullptr;
    s.failed = true;
}

bool writeFailed() { return state().failed; }

}  // namespace dustup::logger

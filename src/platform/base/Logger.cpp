#include "platform/base/Logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace dustup::logger {

namespace {

struct State {
    bool verbose = false;
    std::FILE* file = nullptr;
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
    std::FILE* f = std::fopen(file.c_str(), "a");
    if (!f) {
        error = "cannot write the log file " + file.string();
        return false;
    }
    state().file = f;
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
    std::fprintf(s.file, "%s %s: %.*s\n", stamp, levelName(level), length, message.data());
    std::fflush(s.file);
}

}  // namespace dustup::logger

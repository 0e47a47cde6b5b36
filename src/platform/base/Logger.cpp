/*
 * Keeps one process-wide log state and sends each message to stderr, to an open log file, or to
 * both. write() formats the line, flushes it and adds its length to a running size; when that
 * reaches a non-zero limit, startAfresh() shifts the numbered files and reopens the path through
 * openFile(). openRotatingFile() also goes through openFile(), which sets the limit to 0, so the
 * limit has to be set after it. A failed write or reopening drops the file and sets a flag that
 * nothing here clears.
 */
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
    std::uintmax_t limit = 0;  // 0: the file grows as long as it is written
    int kept = 1;
    // Counts bytes already in the file when it was opened, so appending to an old log still
    // reaches the limit on time.
    std::uintmax_t size = 0;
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

// "<file>" to "<file>.1", "<file>.1" to "<file>.2", ..., the oldest of `kept` files dropped.
void moveAside(const std::filesystem::path& file, int kept) {
    std::error_code ec;
    auto numbered = [&file](int n) { return std::filesystem::path(file.string() + "." + std::to_string(n)); };
    std::filesystem::remove(numbered(kept - 1), ec);
    for (int n = kept - 2; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (kept > 1)
        std::filesystem::rename(file, numbered(1), ec);
    else
        std::filesystem::remove(file, ec);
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
        // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose on the
        // stream closes it.
        if (fd >= 0) ::close(fd);
        error = "cannot write the log file " + file.string() + ": " + (reason ? reason : std::strerror(errno));
        return false;
    }
    state().file = f;
    state().path = file.string();
    state().limit = 0;
    state().size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

bool openRotatingFile(const std::filesystem::path& file, std::uintmax_t limit, int kept, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A missing file makes file_size return the largest value and set ec, hence the second test.
    if (std::filesystem::file_size(file, ec) >= limit && !ec) moveAside(file, kept);
    if (!openFile(file, error)) return false;
    state().limit = limit;
    state().kept = kept;
    return true;
}

void closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

namespace {

// The full file moved aside and a fresh one begun in its place.
void startAfresh(State& s) {
    std::fclose(s.file);
    s.file = nullptr;
    // Copied before reopening, because openFile sets the limit back to 0. The file pointer is
    // already null, so its closeFile call does not close the stream twice.
    const std::uintmax_t limit = s.limit;
    const int kept = s.kept;
    const std::string path = s.path;
    std::string error;
    moveAside(path, kept);
    if (!openFile(path, error)) {
        std::fprintf(stderr, "dustup: %s\n", error.c_str());
        s.failed = true;
        return;
    }
    s.limit = limit;
    s.kept = kept;
}

}  // namespace

void write(LogLevel level, std::string_view message) {
    State& s = state();
    const int length = static_cast<int>(message.size());
    if (level <= LogLevel::Warning || s.verbose) std::fprintf(stderr, "dustup: %.*s\n", length, message.data());
    if (!s.file) return;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    int written = std::fprintf(s.file, "%s %s: %.*s\n", stamp, levelName(level), length, message.data());
    // Flushing at once brings a full disk to light on the line that hit it, not at some later
    // write.
    if (written >= 0 && std::fflush(s.file) == 0) {
        s.size += static_cast<std::uintmax_t>(written);
        if (s.limit > 0 && s.size >= s.limit) startAfresh(s);
        return;
    }
    // Told once on stderr, and the log file is given up.
    std::fprintf(stderr, "dustup: cannot write the log file %s: %s\n", s.path.c_str(), std::strerror(errno));
    std::fclose(s.file);
    s.file = nullptr;
    s.failed = true;
}

bool writeFailed() { return state().failed; }

}  // namespace dustup::logger

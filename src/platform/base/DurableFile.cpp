/*
 * Finds the player's folders from the environment and changes files in them so that a crash or a
 * second running game does little harm. writeDurably fills a temporary file beside the target and
 * renames it into place; removeStrayTemporaries recognises leftovers by that same naming, so the
 * two must change together. writeDurably does not take the folder's lock itself: a caller that
 * re-reads, changes and writes a file holds a FolderLock around all three steps.
 */
#include "platform/base/DurableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/base/Logger.h"

namespace dustup {

namespace fs = std::filesystem;

namespace {

fs::path userDirectory(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "dustup";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / underHome / "dustup";
    return {};
}

// write may take only part of the text: if 4 of 10 bytes go out, p moves on by 4 and the loop
// sends the other 6. A call interrupted by a signal is simply repeated.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path userDataDirectory() { return userDirectory("XDG_DATA_HOME", ".local/share"); }

fs::path userConfigDirectory() { return userDirectory("XDG_CONFIG_HOME", ".config"); }

fs::path userStateDirectory() { return userDirectory("XDG_STATE_HOME", ".local/state"); }

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" in the user's folders file: the folder, "$HOME/" put in;
// empty when the file names none (or names it relative, which the format does not allow).
fs::path picturesFromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path folder =
        config && *config && fs::path(config).is_absolute() ? fs::path(config) : fs::path(home) / ".config";
    std::ifstream in(folder / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // The key ends with the opening quote, so the size test refuses a line where that quote is
        // also the last character; the length computed below would wrap around.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With home /home/ann, "$HOME/Pictures" keeps "/Pictures" after its first five characters
        // and becomes /home/ann/Pictures.
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        if (fs::path(value).is_absolute()) return value;
    }
    return {};
}

}  // namespace

fs::path userPicturesDirectory() {
    const char* given = std::getenv("XDG_PICTURES_DIR");
    if (given && *given && fs::path(given).is_absolute()) return given;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    fs::path named = picturesFromUserDirs(home);
    return named.empty() ? fs::path(home) / "Pictures" : named;
}

void removeStrayTemporaries(const fs::path& path) {
    const std::string prefix = "." + path.filename().string() + ".";
    // For scores.json the prefix ".scores.json." has 13 characters, so only names of 19 can match.
    const std::size_t length = prefix.size() + 6;  // mkstemp's XXXXXX
    std::error_code ec;
    auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code e;
        if (!it->is_regular_file(e) || now - it->last_write_time(e) < std::chrono::minutes(1) || e) continue;
        fs::remove(it->path(), e);
    }
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds wait) {
    // The lock belongs to the open descriptor; close-on-exec keeps a program started from here
    // from inheriting it and holding the lock on.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto until = std::chrono::steady_clock::now() + wait;
    int err = 0;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        err = errno;
        // Only a lock held elsewhere or an interrupted call is worth another try; other errors end
        // the wait at once. The clock is read after the attempt, so even a wait of zero tries
        // once.
        if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    logWarning("cannot lock " + folder.string() + ": " +
               (err == EWOULDBLOCK ? std::string("another game holds it") : std::strerror(err)) +
               "; its files are changed without the lock");
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

fs::path setAside(const fs::path& path, std::error_code& ec) {
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path;
        aside += n == 1 ? ".corrupt" : ".corrupt." + std::to_string(n);
        // rename would replace an existing file, so the name must be free first. symlink_status
        // counts a dangling link as taken. After 999 taken names the result is file_exists.
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        fs::rename(path, aside, ec);
        return ec ? fs::path{} : aside;
    }
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

std::string writeDurably(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create " + path.parent_path().string() + ": " + ec.message();
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return "cannot create a temporary file in " + path.parent_path().string() + ": " + std::strerror(errno);
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    // close comes first in the condition so that the descriptor is closed even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        // Make the rename itself durable.
        int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        // The new file is already in place, so failing to open or flush the folder does not turn
        // the result into an error.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return {};
    }
    if (ok) err = errno;
    ::unlink(temp.c_str());
    return "cannot write " + path.string() + ": " + std::strerror(err);
}

}  // namespace dustup

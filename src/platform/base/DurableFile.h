#pragma once
// Files the game keeps for the player (scores, settings, progress): where they live, how they are
// written so that a crash never leaves a torn one, and how a bad one is kept for inspection.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace dustup {

// $XDG_DATA_HOME/dustup when that is an absolute path, else $HOME/.local/share/dustup; empty
// when neither is known.
std::filesystem::path userDataDirectory();
// $XDG_CONFIG_HOME/dustup when that is an absolute path, else $HOME/.config/dustup; empty when
// neither is known.
std::filesystem::path userConfigDirectory();
// $XDG_STATE_HOME/dustup when that is an absolute path, else $HOME/.local/state/dustup (the
// log); empty when neither is known.
std::filesystem::path userStateDirectory();
// The player's pictures folder (screenshots): $XDG_PICTURES_DIR, else the one the user's
// folders file ($XDG_CONFIG_HOME/user-dirs.dirs, as xdg-user-dir reads it) names, else
// $HOME/Pictures; empty when none is known.
std::filesystem::path userPicturesDirectory();

// Writes a temporary file beside the target, flushes it to disk and renames it over the
// target, so that a crash leaves either the old file or the new one, never a torn one.
// Empty on success, otherwise what went wrong.
std::string writeDurably(const std::filesystem::path& path, const std::string& text);

// Removes the temporary files of `path` that writes cut short by a crash left behind (named as
// writeDurably names them), once they are a minute old: a younger one may be the write in
// progress of another running game.
void removeStrayTemporaries(const std::filesystem::path& path);

// An advisory lock (flock) on a folder, held while it lives: every process that changes a file
// of the folder re-reads, changes and writes it under the lock, so that two running games keep
// both of their changes. Waits up to `wait` for another process to let go; past that, or where
// the folder cannot be opened or locked, held() is false and the caller goes on without it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Moves a bad file out of the way under the first free name "<file>.corrupt", "<file>.corrupt.2",
// ... so that an earlier bad file is never replaced either. Empty on failure.
std::filesystem::path setAside(const std::filesystem::path& path, std::error_code& ec);

}  // namespace dustup

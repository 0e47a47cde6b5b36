#pragma once
// Loads the resources that level data names, by paths relative to the content folder, and keeps
// each one loaded once. Paths that would leave the content folder are refused.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/Assets.h"
#include "platform/base/TextFile.h"

namespace dustup {

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path contentRoot);

    const std::filesystem::path& root() const { return root_; }

    // "sprites/good.sprite" is the file's first frame, "sprites/good.sprite:2" its third; a
    // ".png" file is a picture cut into frames (PictureFile.h).
    // On failure: empty, and `error` says why.
    SpriteRef sprite(std::string_view path, std::string& error);
    // A ".sound" file is synthesised; a ".wav" or ".ogg" one is a recording (SoundFile.h).
    AudioClipRef clip(std::string_view path, std::string& error);
    // A font by file name under the content fonts folder or the system's DejaVu folder.
    FontRef font(std::string_view name, std::string& error);

    // A relative path with no "..", no root and no drive, naming something under the root.
    static bool staysInside(std::string_view path);
    // Reads the content file at `path` (see readTextFile for the size limit). The path is
    // resolved with every symbolic link followed and must end inside the content folder.
    // On failure `error` names the file by `path` only, as "<what> path 'x' is outside
    // content/" or "cannot read <what> 'x'...", and never shows what an outside file holds.
    bool read(std::string_view path, const char* what, std::string& text, std::string& error,
              std::size_t maxBytes = kMaxTextFileBytes) const;
    // Every frame of a sprite file, for animation clips.
    int spriteFrameCount(std::string_view file, std::string& error);
    // Takes what `fresh` (a store of the same folder) has loaded in place of its own: the files
    // as they are now, once they are known to load. What was handed out before stays as it was.
    void replaceWith(AssetStore&& fresh);

private:
    struct SpriteFile {
        std::vector<SpriteRef> frames;
        std::string error;
    };
    const SpriteFile& spriteFile(const std::string& file);
    AudioClipRef recording(const std::string& file, std::string& error);
    // The path inside the content folder with every link followed; false when it names nothing.
    bool resolve(const std::string& path, std::filesystem::path& real) const;

    std::filesystem::path root_;
    std::filesystem::path realRoot_;  // with links followed
    // Folders under the root by their path as written, with links followed.
    mutable std::map<std::string, std::filesystem::path, std::less<>> realFolders_;
    std::map<std::string, SpriteFile, std::less<>> sprites_;
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::map<std::string, FontRef, std::less<>> fonts_;
};

// Parses the text form of a sprite file (see docs/sprites.md); `readPalette` loads a palette
// file named by a `use` line. Returns the frames, or sets `error` to "line N: message".
std::vector<SpriteRef> parseSpriteText(const std::string& text, const std::string& path,
                                       const std::function<std::string(const std::string&)>& readPalette,
                                       std::string& error);

}  // namespace dustup

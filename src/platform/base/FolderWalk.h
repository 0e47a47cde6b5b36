#pragma once
// Walking a folder tree that anyone may have made (a content folder, a data folder): in memory
// linear in what is found, one folder open at a time, never through a link to a folder, every
// filesystem error told rather than thrown.
#include <filesystem>
#include <functional>
#include <string>

namespace dustup {

// Folders nested deeper than this under the walked one are not read.
constexpr int kMaxFolderDepth = 64;

struct FolderWalk {
    // Each regular file, or link to one, by its path relative to the walked folder.
    std::function<void(const std::filesystem::path& relative)> file;
    // A folder or entry that cannot be read, too deep, or a link that leads nowhere or in a loop:
    // its path (the walked folder's joined with the relative one) and why. The walk goes on.
    std::function<void(const std::filesystem::path& path, const std::string& why)> problem;
};

// Walks `folder`, each folder read whole and closed before the next is opened; a folder that is
// missing is no problem (nothing is found).
void walkFolder(const std::filesystem::path& folder, const FolderWalk& walk);

}  // namespace dustup

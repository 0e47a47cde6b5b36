#pragma once
// Notices saved changes to the content folder: every scene, template, sprite and sound file, by
// its modification time and size, looked at when asked.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dustup {

class ContentWatch {
public:
    // Notes the files as they are now.
    explicit ContentWatch(std::filesystem::path contentRoot);

    // The files (paths under the content folder) changed, added or removed since the last look.
    std::vector<std::string> changes();

private:
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> look() const;

    std::filesystem::path root_;
    std::map<std::string, Stamp> files_;
};

}  // namespace dustup

/*
 * Finds changes by comparing two snapshots of the content folder, each a map from relative path to
 * time and size. The constructor takes the first; changes takes a new one and puts it in place of
 * the old, so a change is reported once.
 */
#include "session/ContentWatch.h"

namespace dustup {

ContentWatch::ContentWatch(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) { files_ = look(); }

std::map<std::string, ContentWatch::Stamp> ContentWatch::look() const {
    namespace fs = std::filesystem;
    std::map<std::string, Stamp> found;
    for (const char* folder : {"scenes", "templates", "sprites", "sounds"}) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root_ / folder, ec), end;
        // A folder that is missing sets ec and counts as empty instead of throwing.
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code fileError;
            if (!it->is_regular_file(fileError)) continue;
            Stamp s{it->last_write_time(fileError), it->file_size(fileError)};
            if (!fileError) found.emplace(it->path().lexically_relative(root_).generic_string(), s);
        }
    }
    return found;
}

std::vector<std::string> ContentWatch::changes() {
    std::map<std::string, Stamp> now = look();
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : now) {
        auto before = files_.find(path);
        if (before == files_.end() || !(before->second == stamp)) changed.push_back(path);
    }
    // Paths absent from the new snapshot were removed; none of them can be in the list already.
    for (const auto& [path, stamp] : files_)
        if (!now.count(path)) changed.push_back(path);
    files_ = std::move(now);
    return changed;
}

}  // namespace dustup

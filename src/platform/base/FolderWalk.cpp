/*
 * Walks a folder tree without recursion, using a stack of folders still to read. Each folder's
 * entries are gathered first and then sorted by take into files to report, folders to push and
 * problems to tell. Files are reported relative to the walked folder, problems with that folder's
 * path in front.
 */
#include "platform/base/FolderWalk.h"

#include <vector>

namespace dustup {

namespace fs = std::filesystem;

namespace {

struct Pending {
    fs::path relative;
    int depth = 0;
};

void tell(const FolderWalk& walk, const fs::path& path, const std::string& why) {
    if (walk.problem) walk.problem(path, why);
}

// One entry of a folder: a folder to read later, a file, or a problem.
void take(const FolderWalk& walk, const fs::path& root, const fs::directory_entry& entry, const Pending& in,
          std::vector<Pending>& todo) {
    const fs::path relative = in.relative / entry.path().filename();
    std::error_code ec;
    fs::file_type type = entry.symlink_status(ec).type();
    // A link to a regular file counts as that file; following links to folders could lead round in
    // a loop.
    if (!ec && type == fs::file_type::symlink)
        type = fs::status(entry.path(), ec).type() == fs::file_type::regular
                   ? fs::file_type::regular
                   : fs::file_type::none;  // a link to a folder is not followed
    if (ec) return tell(walk, root / relative, ec.message());
    if (type == fs::file_type::regular && walk.file) walk.file(relative);
    if (type != fs::file_type::directory) return;
    // The walked folder has depth 0, so a folder directly inside it has depth 1.
    if (in.depth + 1 > kMaxFolderDepth)
        return tell(walk, root / relative, "folders nest more than " + std::to_string(kMaxFolderDepth) + " deep");
    todo.push_back({relative, in.depth + 1});
}

}  // namespace

void walkFolder(const fs::path& folder, const FolderWalk& walk) {
    std::vector<Pending> todo{{fs::path(), 0}};
    std::vector<fs::directory_entry> entries;
    while (!todo.empty()) {
        Pending in = std::move(todo.back());
        todo.pop_back();
        const fs::path here = in.relative.empty() ? folder : folder / in.relative;
        std::error_code ec;
        entries.clear();
        {
            fs::directory_iterator it(here, ec), end;
            for (; !ec && it != end; it.increment(ec)) entries.push_back(*it);
        }  // closed before any folder below is opened
        // A walked folder that does not exist counts as empty, while one below it that vanishes
        // meanwhile is reported. Entries gathered before an error are still taken.
        if (ec && !(in.depth == 0 && ec == std::errc::no_such_file_or_directory)) tell(walk, here, ec.message());
        for (const fs::directory_entry& entry : entries) take(walk, folder, entry, in, todo);
    }
}

}  // namespace dustup

#include "tools/Check.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "platform/data/Settings.h"

namespace dustup {

namespace {

std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files{root / "settings.json"};
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root / folder, ec)) continue;
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder))
            if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

}  // namespace

int runCheck(const std::filesystem::path& contentRoot, const std::vector<std::string>& files, std::ostream& out) {
    AssetStore assets(contentRoot);
    LevelLoader loader(assets);
    std::vector<std::filesystem::path> todo;
    if (files.empty()) todo = contentFiles(contentRoot);
    for (const auto& f : files) todo.emplace_back(f);

    std::vector<LevelProblem> problems;
    for (const auto& file : todo) {
        if (file.filename() == "settings.json") {
            Settings settings;
            // The scene list must name scenes that load.
            if (loadSettings(file, settings, problems))
                for (const auto& scene : settings.scenes) loader.scene(scene, problems);
        } else {
            auto found = loader.check(file);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    // A broken template shows up in every file that uses it: say each line once.
    std::set<std::string> said;
    for (const auto& p : problems)
        if (said.insert(p.text()).second) out << p.text() << "\n";
    if (!problems.empty()) return 1;
    out << "dustup check: " << todo.size() << " files, no problems\n";
    return 0;
}

}  // namespace dustup

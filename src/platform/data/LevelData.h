#pragma once
// Level data: scene files and template files (JSON, see docs/level-data.md) read into objects
// outside every scene. A file with any problem loads nothing; every problem of the file is
// reported at once as "file:line: object path: message".
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Assets.h"
#include "platform/core/Tag.h"
#include "platform/core/Template.h"

namespace dustup {

class AssetStore;
class Object;
class World;

struct LevelProblem {
    LevelProblem() = default;
    LevelProblem(std::string file, int line, std::string path, std::string message, std::string cause = {})
        : file(std::move(file)),
          line(line),
          path(std::move(path)),
          message(std::move(message)),
          cause(std::move(cause)) {}

    std::string file;
    int line = 0;
    std::string path;  // the object's path in its file; empty for the file as a whole
    std::string message;
    // For a problem that follows from another (an instance of a template that does not load, a
    // reference into that instance): the line of the one it follows from; empty for a cause.
    std::string cause;

    std::string text() const;
};

// The lines to show for `problems`: each cause once, in order, with the count of the problems
// that follow from it folded into its line.
std::vector<std::string> problemLines(const std::vector<LevelProblem>& problems);

// A scene as its file describes it, ready to be copied into a world any number of times.
struct StagedScene {
    std::string file;
    std::vector<std::shared_ptr<Object>> roots;  // top-level objects in file order

    StagedScene() = default;
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;
    ~StagedScene();
};
using StagedSceneRef = std::shared_ptr<const StagedScene>;

// Templates read while reading another one, each inside the one before (docs/limits.md).
constexpr int kMaxTemplateDepth = 16;

class LevelLoader {
public:
    explicit LevelLoader(AssetStore& assets);
    ~LevelLoader();

    AssetStore& assets() { return assets_; }

    // Files by their path under the content folder ("scenes/menu.json"); each is read once.
    // Empty, with the file's problems added to `problems`, when it does not load.
    StagedSceneRef scene(const std::string& file, std::vector<LevelProblem>& problems);
    TemplateRef templateFile(const std::string& file, std::vector<LevelProblem>& problems);

    // A scene or template file anywhere (it tells which by its top-level key), reported under
    // the path given; templates and assets it names come from the content folder.
    std::vector<LevelProblem> check(const std::filesystem::path& file);
    // The same for a text in memory, reported as `name`.
    StagedSceneRef sceneFromText(const std::string& text, const std::string& name, std::vector<LevelProblem>& problems);
    TemplateRef templateFromText(const std::string& text, const std::string& name, std::vector<LevelProblem>& problems);
    // For the linter: a tag outside these is a problem of the file giving it. None: any tag.
    void acceptOnlyTags(std::vector<Tag> known) { knownTags_ = std::move(known); }

private:
    class FileBuild;
    struct TemplateEntry;

    std::string shownName(const std::string& contentPath) const;
    bool accepts(const Tag& tag) const;
    // "; did you mean 'Player'?" for a tag it does not accept, when one is close.
    std::string tagHint(const std::string& tag) const;
    // The template files under the content folder ("templates/coin.json"), read once.
    const std::vector<std::string>& templateFiles();
    // Reads a file under the content folder; false with a problem at line 0 of it.
    bool readFile(const std::string& file, const char* what, std::string& text,
                  std::vector<LevelProblem>& problems) const;

    AssetStore& assets_;
    int loadingDepth_ = 0;  // templates being read, each inside the one before
    int nesting_ = 0;       // objects being built, each inside the one before, across those templates
    std::map<std::string, std::shared_ptr<TemplateEntry>> templates_;
    std::map<std::string, StagedSceneRef> scenes_;
    std::vector<Tag> knownTags_;
    std::optional<std::vector<std::string>> templateFiles_;
};

// Copies a staged scene into `world` and creates its objects in file order; objects switched
// off in the file are created when first switched on. Returns the new top-level objects.
std::vector<Object*> buildScene(const StagedScene& scene, World& world);

}  // namespace dustup

// The content hash a replay carries covers what the loader would read, and only that: no file
// through a link out of content/, nothing past the loader's size cap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/TextFile.h"
#include "session/ReplayFile.h"

namespace dustup {
namespace {

namespace fs = std::filesystem;

TEST(ContentHash, ChangesWithWhatTheLoaderReadsAndWithNothingElse) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::path(::testing::TempDir()) / ("dustup-content-hash-" + std::to_string(::getpid()));
    const fs::path content = dir / "content", outside = dir / "outside.txt", large = content / "sprites/large.txt";
    auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    // One change made to a freshly written tree, and whether the hash has to notice it.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool changesHash;
    };
    const Case cases[] = {
        {"a file inside", [&] { write(content / "scenes/a.json", "{\"b\": 1}"); }, true},
        {"a file inside through a link inside", [&] { write(content / "templates/t.json", "[2]"); }, true},
        {"the file a link out of content names", [&] { write(outside, "secret 2"); }, false},
        {"a file past the size cap", [&] { write(large, std::string(kMaxTextFileBytes + 1, 'y')); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty directory, so an earlier case's change cannot leak into
        // the next `before`.
        fs::remove_all(dir);
        write(content / "scenes/a.json", "{}");
        write(content / "templates/t.json", "[1]");
        // A relative target is resolved from the folder holding the link, so it leads from scenes/
        // to content/templates/t.json and stays inside. The writes above have already created
        // scenes/.
        fs::create_symlink("../templates/t.json", content / "scenes/t.json");
        write(outside, "secret 1");
        // One byte over the cap. The matching case rewrites it at the same length with other
        // letters, so only its contents differ.
        write(large, std::string(kMaxTextFileBytes + 1, 'x'));
        // This link leads out of content/. It has to come after the large file, whose write
        // creates the sprites folder.
        fs::create_symlink(outside, content / "sprites/out.txt");
        const std::uint64_t before = contentHash(content);
        c.change();
        EXPECT_EQ(contentHash(content) != before, c.changesHash);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dustup

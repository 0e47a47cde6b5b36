// Walking folders from anyone: links, loops, depth and errors are told, never thrown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/FolderWalk.h"
#include "support/TestFolder.h"

namespace dustup {
namespace {

namespace fs = std::filesystem;

struct Walked {
    std::vector<std::string> files;     // relative, sorted
    std::vector<std::string> problems;  // "path: why", relative to the walked folder's parent
};

// The walk reports through two callbacks. File paths arrive relative already, while problem paths
// are made so here from their text alone, without asking the disk, so this also works for paths
// that cannot be opened. The walked folder itself comes out as ".".
Walked walk(const fs::path& folder) {
    Walked w;
    walkFolder(folder, {.file = [&](const fs::path& relative) { w.files.push_back(relative.generic_string()); },
                        .problem =
                            [&](const fs::path& path, const std::string& why) {
                                w.problems.push_back(path.lexically_relative(folder).generic_string() + ": " + why);
                            }});
    // A folder is listed in no promised order, so the files are sorted before they are compared.
    // Problems keep the order they were told in.
    std::sort(w.files.begin(), w.files.end());
    return w;
}

class FolderWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = dustup::test::freshTestFolder("dustup-walk");
        fs::create_directories(dir / "top");
        std::ofstream(dir / "outside.json") << "{}";
    }
    void TearDown() override {
        std::error_code ec;
        // A folder without permissions cannot be emptied, so its owner gets them back before the
        // removal. In tests that make no such folder this fails quietly into the error code.
        fs::permissions(dir / "top/closed", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    void file(const std::string& relative) {
        fs::create_directories((dir / "top" / relative).parent_path());
        std::ofstream(dir / "top" / relative) << "{}";
    }
    fs::path dir;
};

TEST_F(FolderWalkTest, LinksAreFollowedToFilesOnlyAndABrokenOneIsTold) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& top)> make;
        std::vector<std::string> files, problems;
    };
    const Case cases[] = {
        {"files in folders", [](const fs::path&) {}, {"a.json", "sub/b.json", "sub/deeper/c.json"}, {}},
        {"a link to a file",
         [&](const fs::path& top) { fs::create_symlink(dir / "outside.json", top / "link.json"); },
         {"a.json", "link.json", "sub/b.json", "sub/deeper/c.json"},
         {}},
        {"a link to a folder is not followed",
         [](const fs::path& top) { fs::create_directory_symlink(top, top / "up"); },
         {"a.json", "sub/b.json", "sub/deeper/c.json"},
         {}},
        {"a loop of links",
         [](const fs::path& top) {
             // A link's target is read from the folder the link lies in, so a leads to b and b
             // back to a. Neither ever reaches a file, and each is told as its own problem.
             fs::create_symlink("b", top / "sub/a");
             fs::create_symlink("a", top / "sub/b");
         },
         {"a.json", "sub/b.json", "sub/deeper/c.json"},
         {"sub/a: Too many levels of symbolic links", "sub/b: Too many levels of symbolic links"}},
        {"a link to nothing",
         [](const fs::path& top) { fs::create_symlink("gone", top / "dangling"); },
         {"a.json", "sub/b.json", "sub/deeper/c.json"},
         {"dangling: No such file or directory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new tree, or the links of the one before would still be there.
        // The file outside lies beside this folder and stays.
        fs::remove_all(dir / "top");
        file("a.json");
        file("sub/b.json");
        file("sub/deeper/c.json");
        c.make(dir / "top");
        Walked w = walk(dir / "top");
        std::sort(w.problems.begin(), w.problems.end());
        EXPECT_EQ(w.files, c.files);
        EXPECT_EQ(w.problems, c.problems);
    }
}

TEST_F(FolderWalkTest, WhatCannotBeReadIsToldAndTheWalkGoesOn) {
    file("a.json");
    EXPECT_EQ(walk(dir / "missing").problems, std::vector<std::string>{});  // nothing there: no problem
    EXPECT_EQ(walk(dir / "top/a.json").problems, std::vector<std::string>{".: Not a directory"});
}

TEST_F(FolderWalkTest, AFolderThatCannotBeOpenedIsTold) {
    // Root reads folders whatever their permissions say, so the closed one would open and its file
    // be listed.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    file("a.json");
    file("closed/b.json");
    fs::permissions(dir / "top/closed", fs::perms::none);
    Walked w = walk(dir / "top");
    EXPECT_EQ(w.files, std::vector<std::string>{"a.json"});
    EXPECT_EQ(w.problems, std::vector<std::string>{"closed: Permission denied"});
}

// Folders nested past the limit are one problem; everything above them is walked.
TEST_F(FolderWalkTest, FoldersPastTheDepthLimitAreOneProblem) {
    std::string relative;
    // Every level gets one file, down to five levels past the limit. Were the limit 3, files would
    // lie at depths 1 to 8 and the first three be listed.
    for (int depth = 1; depth <= kMaxFolderDepth + 5; ++depth) {
        relative += "d/";
        file(relative + "f.json");
    }
    Walked w = walk(dir / "top");
    ASSERT_EQ(w.files.size(), static_cast<std::size_t>(kMaxFolderDepth));
    // All paths repeat the same short folder name, so the longest one is the deepest.
    const auto deepest = std::max_element(
        w.files.begin(), w.files.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    EXPECT_EQ(deepest->size(), 2u * kMaxFolderDepth + 6);  // "d/" times the limit, "f.json"
    ASSERT_EQ(w.problems.size(), 1u);
    // The problem names the first folder past the limit, without its closing slash: for a limit of
    // 3 that is 2 * 4 - 1 = 7 characters, "d/d/d/d". The folders inside it add no problems of
    // their own.
    EXPECT_EQ(w.problems[0], relative.substr(0, 2 * (kMaxFolderDepth + 1) - 1) + ": folders nest more than " +
                                 std::to_string(kMaxFolderDepth) + " deep");
}

}  // namespace
}  // namespace dustup

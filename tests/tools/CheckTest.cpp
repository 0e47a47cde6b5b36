// `dustup check` over a content folder from anyone: what the filesystem refuses is a problem of
// the check, with names printed on one line, never an abort.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Shell.h"
#include "support/TestFolder.h"
#include "tools/Check.h"

namespace dustup {
namespace {

namespace fs = std::filesystem;

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = dustup::test::freshTestFolder("dustup-check");
        fs::copy(DUSTUP_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    }
    void TearDown() override { dustup::test::runShell("rm -rf " + dir.string()); }
    std::string check(int& code) {
        std::ostringstream out;
        code = runCheck(dir / "content", {}, out);
        return out.str();
    }
    fs::path dir;
};

TEST_F(CheckTest, FilesystemTroubleAndOddNamesAreProblemsOnOneLineEach) {
    const fs::path scenes = dir / "content/scenes";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string line;  // the first problem, after the content folder's path
    };
    const Case cases[] = {
        {"a loop of links", [&] { fs::create_symlink("self", scenes / "self"); },
         "scenes/self: cannot be read: Too many levels of symbolic links"},
        {"a newline and an escape in a name", [&] { std::ofstream(scenes / "bad\nname\x1b[2J.json") << "{"; },
         "scenes/bad\\nname\\x1b[2J.json:1: malformed JSON: expected a key in quotes"},
        {"a C1 control in a name", [&] { std::ofstream(scenes / "c1\xc2\x9b.json") << "{"; },
         "scenes/c1\\u009b.json:1: malformed JSON: expected a key in quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        int code = 0;
        std::string out = check(code);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(out.substr(0, out.find('\n')), (dir / "content").generic_string() + "/" + c.line) << out;
        fs::remove_all(scenes);
        fs::copy(fs::path(DUSTUP_CONTENT_DIR) / "scenes", scenes, fs::copy_options::recursive);
    }
}

// 6,000 nested folders under templates/: one problem at the depth limit, in little memory and
// few file descriptors (a walk keeping a folder open per level took 1.9 GB, or aborted on "Too
// many open files" under a low descriptor limit).
TEST_F(CheckTest, DeepFoldersAreOneProblemInLittleMemory) {
    // Made from inside each, as a path this long cannot be named whole.
    const fs::path here = fs::current_path();
    ASSERT_EQ(::chdir((dir / "content/templates").c_str()), 0);
    bool made = true;
    for (int i = 0; i < 6000 && made; ++i) made = ::mkdir("d", 0700) == 0 && ::chdir("d") == 0;
    ASSERT_EQ(::chdir(here.c_str()), 0);
    ASSERT_TRUE(made);
    dustup::test::Finished r =
        dustup::test::runShell("ulimit -n 32; " DUSTUP_BINARY " --content " + dir.string() + "/content check 2>&1");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("/content/templates/d/d/"), std::string::npos) << r.out.substr(0, 300);
    EXPECT_NE(r.out.find(": cannot be read: folders nest more than 64 deep"), std::string::npos)
        << r.out.substr(0, 300);
    rusage usage{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
#ifdef __SANITIZE_ADDRESS__
    constexpr long kMostKB = 1024 * 1024;  // the sanitizer's shadow memory comes on top
#else
    constexpr long kMostKB = 200 * 1024;
#endif
    EXPECT_LT(usage.ru_maxrss, kMostKB) << "KB at most of a child";
}

}  // namespace
}  // namespace dustup

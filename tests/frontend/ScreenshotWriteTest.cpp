// A picture that cannot be written whole is an error with the reason, never a truncated file
// passed as written: a full disk, a file size limit, a folder that is not there; a screenshot
// the player takes gets a name of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/Screenshot.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// The process's file size limit lowered for a while; writes past it fail with EFBIG, the
// signal ignored as the program ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(ScreenshotWrite, AWriteThatFailsIsAnErrorWithItsReason) {
    OffscreenCanvas canvas(640, 360, nullptr);
    ASSERT_TRUE(canvas.ok());
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-screenshot-write";
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(canvas.savePng((dir / "whole.png").string(), error)) << error;
    const auto whole = fs::file_size(dir / "whole.png");
    ASSERT_GT(whole, 64u);

    EXPECT_FALSE(canvas.savePng("/dev/full", error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_FALSE(canvas.savePng((dir / "missing" / "x.png").string(), error));
    EXPECT_EQ(error, "No such file or directory");
    {
        FileSizeLimit limit(whole / 2);
        EXPECT_FALSE(canvas.savePng((dir / "cut.png").string(), error));
    }
    EXPECT_EQ(error, "File too large");
}

TEST(ScreenshotWrite, AScreenshotIsNamedByItsTimeAndNeverReplacesAnother) {
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-screenshot-names";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 22;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    for (const char* expected :
         {"dustup-2027-01-05-14-03-22.png", "dustup-2027-01-05-14-03-22-2.png", "dustup-2027-01-05-14-03-22-3.png"}) {
        const fs::path path = newScreenshotPath(dir, when);
        EXPECT_EQ(path, dir / expected);
        std::ofstream(path) << "taken";
    }
    fs::remove_all(dir);
}

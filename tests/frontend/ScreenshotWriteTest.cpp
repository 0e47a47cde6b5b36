// A picture that cannot be written whole is an error with the reason, never a truncated file
// passed as written: a full disk, a file size limit, a folder that is not there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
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

// The log file: a pipe is refused at once instead of holding the program; a write that fails
// (a full disk) is told once and the file given up, so the program can exit non-zero.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/base/Logger.h"

using namespace dustup;
namespace fs = std::filesystem;

TEST(LogFile, APipeIsRefusedAndAFailedWriteIsNoted) {
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-log-file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(logger::openFile(pipe, error));
    EXPECT_EQ(error.rfind("cannot write the log file " + pipe.string() + ": ", 0), 0u) << error;

    ASSERT_TRUE(logger::openFile(dir / "run.log", error)) << error;
    logger::write(LogLevel::Debug, "kept");
    EXPECT_FALSE(logger::writeFailed());
    EXPECT_GT(fs::file_size(dir / "run.log"), 4u);

    ASSERT_TRUE(logger::openFile("/dev/full", error)) << error;
    testing::internal::CaptureStderr();
    logger::write(LogLevel::Debug, "lost");
    logger::write(LogLevel::Debug, "lost again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dustup: cannot write the log file /dev/full: No space left on device\n");
    EXPECT_TRUE(logger::writeFailed());
    logger::closeFile();
}

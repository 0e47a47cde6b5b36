// The log file: a pipe is refused at once instead of holding the program; a write that fails
// (a full disk) is told once and the file given up, so the program can exit non-zero; the log
// kept without --log stays within its bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The log a run keeps by itself: a folder made when missing, a file begun afresh once it holds
// its limit, no more than the kept number of files, the newest lines in the file itself.
TEST(LogFile, TheKeptLogIsBoundedAndKeepsAFewFiles) {
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-log-rotating";
    fs::remove_all(dir);
    const fs::path log = dir / "state" / "dustup.log";
    std::string error;
    ASSERT_TRUE(logger::openRotatingFile(log, 200, 3, error)) << error;
    for (int i = 0; i < 40; ++i) logger::write(LogLevel::Debug, "line " + std::to_string(i));
    logger::closeFile();
    for (const char* kept : {"dustup.log", "dustup.log.1", "dustup.log.2"}) {
        SCOPED_TRACE(kept);
        ASSERT_TRUE(fs::exists(dir / "state" / kept));
        EXPECT_LT(fs::file_size(dir / "state" / kept), 200u + 40u) << "one line past the limit at most";
    }
    EXPECT_FALSE(fs::exists(dir / "state" / "dustup.log.3"));
    EXPECT_NE(contents(log).find("line 39"), std::string::npos);
    EXPECT_EQ(contents(log).find("line 0\n"), std::string::npos);

    // A full file left by an earlier run is moved aside as the next run opens the log.
    const std::string last = contents(log);
    std::ofstream(log, std::ios::app) << std::string(200, 'x') << "\n";
    ASSERT_TRUE(logger::openRotatingFile(log, 200, 3, error)) << error;
    logger::write(LogLevel::Info, "next run");
    logger::closeFile();
    EXPECT_EQ(contents(dir / "state" / "dustup.log.1"), last + std::string(200, 'x') + "\n");
    EXPECT_NE(contents(log).find("info: next run"), std::string::npos);
    fs::remove_all(dir);
}

// The lock player files are changed under: one holder at a time, across processes as within one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/base/DurableFile.h"
#include "support/TestFolder.h"

namespace dustup {
namespace {

using std::chrono::milliseconds;

TEST(FolderLock, OneHolderAtATimeAndTheNextTakesItOnceLetGo) {
    const std::filesystem::path dir = test::freshTestFolder("dustup-folder-lock");
    {
        FolderLock first(dir);
        ASSERT_TRUE(first.held());
        // Another process waits for it, gives up after its wait, and goes on without it.
        pid_t child = ::fork();
        if (child == 0) ::_exit(FolderLock(dir, milliseconds(50)).held() ? 1 : 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child took a lock the parent held";
        EXPECT_FALSE(FolderLock(dir, milliseconds(20)).held()) << "a second holder in the same process";
    }
    EXPECT_TRUE(FolderLock(dir, milliseconds(20)).held()) << "let go when its holder ended";
    EXPECT_FALSE(FolderLock(dir / "missing").held());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dustup

/*
 * Ties each folder to the process id and the running test, so processes side by side stay apart;
 * call it only within a test, as current_test_info() is null elsewhere.
 */
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace dustup::test {

std::filesystem::path freshTestFolder(const std::string& prefix) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace dustup::test

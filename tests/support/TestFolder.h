#pragma once
// A folder of the running test's own under the test temporary folder, made empty.
#include <filesystem>
#include <string>

namespace dustup::test {

// TempDir/<prefix>-<pid>-<test name>, removed first if it was left from an earlier run.
std::filesystem::path freshTestFolder(const std::string& prefix);

}  // namespace dustup::test

#pragma once
// `dustup check [FILES...]`: lints level data and settings.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace dustup {

// Checks the files given, or with none every level-data file of the content folder and its
// settings. Prints each problem once as file:line: object path: message; returns the exit
// code: 0 when there is none, 1 otherwise.
int runCheck(const std::filesystem::path& contentRoot, const std::vector<std::string>& files, std::ostream& out);

}  // namespace dustup

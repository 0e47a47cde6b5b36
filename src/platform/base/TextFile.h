#pragma once
#include <filesystem>
#include <string>

namespace dustup {

// Reads a whole file as bytes; false when it cannot be opened.
bool readTextFile(const std::filesystem::path& file, std::string& out);

}  // namespace dustup

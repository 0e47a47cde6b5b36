#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace dustup {

// No text file the game reads (level data, settings, scenarios, sprites, sounds) may be larger.
constexpr std::size_t kMaxTextFileBytes = 1 << 20;

// Reads a whole regular file of at most kMaxTextFileBytes as bytes. False when it cannot be
// opened, is not a regular file (a device, a pipe, a folder) or is larger; `problem` says which.
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& problem);
bool readTextFile(const std::filesystem::path& file, std::string& out);

}  // namespace dustup

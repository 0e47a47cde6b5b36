#pragma once
// The program's one logger. Errors and warnings go to standard error as "dustup: message";
// with verbose output, information and debug lines too. A log file, when one is open, gets
// every line at every level with its time and level.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dustup {

enum class LogLevel { Error, Warning, Info, Debug };

namespace logger {

void setVerbose(bool on);
// Opens (appends to) the log file; false with the reason when it cannot be written.
bool openFile(const std::filesystem::path& file, std::string& error);
// Opens the log a run keeps when none is named: as openFile (its folder made when missing), and
// once the file holds `limit` bytes it is moved to "<file>.1" (the older to "<file>.2", ...)
// and a fresh one begun, so that no more than `kept` files of it are left.
bool openRotatingFile(const std::filesystem::path& file, std::uintmax_t limit, int kept, std::string& error);
void closeFile();
// Whether a write to the log file failed (then told on stderr, and the file given up).
bool writeFailed();
void write(LogLevel level, std::string_view message);

}  // namespace logger

inline void logError(std::string_view m) { logger::write(LogLevel::Error, m); }
inline void logWarning(std::string_view m) { logger::write(LogLevel::Warning, m); }
inline void logInfo(std::string_view m) { logger::write(LogLevel::Info, m); }
inline void logDebug(std::string_view m) { logger::write(LogLevel::Debug, m); }

}  // namespace dustup

/*
 * Sends each line to the logger and a bounded list, and optionally to standard output.
 */
#include "platform/base/DebugLog.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Logger.h"

namespace dustup {

void DebugLog::write(std::string line) {
    if (echo_) std::printf("%s\n", line.c_str());
    logInfo(line);
    // At 10000 lines the oldest 5000 go at once, so most writes shift nothing.
    if (lines_.size() >= kMaxLines)
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kMaxLines / 2));
    lines_.push_back(std::move(line));
}

int DebugLog::count(const std::string& line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace dustup

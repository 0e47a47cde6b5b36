#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dustup {

// The debug log: lines are kept for tests and tools and may be echoed to standard output.
// Only the latest lines are kept: past kMaxLines the older half goes.
class DebugLog {
public:
    static constexpr std::size_t kMaxLines = 10000;

    void write(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& line) const;
    void clear() { lines_.clear(); }
    void setEcho(bool on) { echo_ = on; }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace dustup

#pragma once
// The program's resident memory, as the system counts it, for the start report and the
// measurements beside it. Header only: the bare SDL2 yardstick program reads it too, without
// linking the game.
#include <fstream>
#include <string>

namespace dustup {

// Kilobytes resident now; 0 where the system does not say.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        std::getline(status, key);
    }
    return 0;
}

}  // namespace dustup

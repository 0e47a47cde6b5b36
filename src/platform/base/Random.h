#pragma once
#include <cstdint>
#include <random>

namespace dustup {

// The game's one seeded random generator: same seed, inputs and frame times give the same run.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // An integer in [min, max); min when the range is empty.
    int range(int min, int max);
    // A float in [min, max], both ends included.
    float range(float min, float max);

private:
    std::mt19937 engine_;
};

}  // namespace dustup

#include "platform/base/Random.h"

#include <algorithm>

namespace dustup {

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    std::uint32_t limit = std::uint32_t(0xFFFFFFFFu) - (std::uint32_t(0xFFFFFFFFu) % span + 1) % span;
    std::uint32_t v;
    do v = engine_();
    while (v > limit);
    return static_cast<int>(min + static_cast<std::int64_t>(v % span));
}

float Random::range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    std::uint32_t v = engine_() % ((1u << 24) + 1);
    float t = static_cast<float>(v) / static_cast<float>(1u << 24);
    float value = min + (max - min) * t;
    // Rounding must not step past either end.
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

}  // namespace dustup

#pragma once
// Token buckets by key (an address, an account): each key may make `burst` requests at once and
// `perSecond` more each second. At most `kKeys` keys are kept; when full, the keys whose buckets
// have filled again are forgotten, and failing that a new key is refused, so a flood of
// addresses cannot grow memory.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dustup {

class RateLimiter {
public:
    static constexpr std::size_t kKeys = 100000;

    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // True when the key may make one more request now (and it is counted).
    bool allow(const std::string& key);

private:
    using Clock = std::chrono::steady_clock;
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double refilled(const Bucket& b, Clock::time_point now) const;

    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace dustup

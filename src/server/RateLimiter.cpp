/*
 * Refills buckets lazily: no timer runs, and each call works out a key's tokens from the time
 * since its last one, under one mutex.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace dustup {

// At 20 per second and a burst of 60, an empty bucket holds 2 tokens after 0.1 s and 60, not
// 72000, after an hour.
double RateLimiter::refilled(const Bucket& b, Clock::time_point now) const {
    return std::min(burst_, b.tokens + std::chrono::duration<double>(now - b.at).count() * perSecond_);
}

bool RateLimiter::allow(const std::string& key) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    auto found = buckets_.find(key);
    if (found == buckets_.end()) {
        if (buckets_.size() >= kKeys)
            std::erase_if(buckets_, [&](const auto& kept) { return refilled(kept.second, now) >= burst_; });
        if (buckets_.size() >= kKeys) return false;
        found = buckets_.emplace(key, Bucket{burst_, now}).first;
    }
    Bucket& b = found->second;
    b.tokens = refilled(b, now);
    b.at = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

}  // namespace dustup

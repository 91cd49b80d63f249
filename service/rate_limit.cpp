/*
 * Limits calls per key with token buckets spread over separately locked shards, refilling a bucket
 * only when its key is next used.
 */
#include "rate_limit.h"

#include <algorithm>
#include <functional>

namespace tonikey::service {

bool RateLimiter::allow(std::string_view key, std::int64_t nowMs) {
    if (rate_.perSecond <= 0)
        return true;
    auto &shard = shards_[std::hash<std::string_view>{}(key) % shards_.size()];
    std::lock_guard lock(shard.mutex);
    // Runs with the shard's lock held, as sweep() takes none itself.
    if (shard.buckets.size() > 50'000)
        sweep(shard, nowMs);
    auto [it, fresh] = shard.buckets.try_emplace(std::string(key), Bucket{rate_.burst, nowMs});
    auto &b = it->second;
    if (!fresh) {
        const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.at)) / 1000;
        b.tokens = std::min(rate_.burst, b.tokens + elapsed * rate_.perSecond);
        b.at = nowMs;
    }
    if (b.tokens < 1)
        return false;
    b.tokens -= 1;
    return true;
}

// A bucket that would be full again by now carries no information and can go.
void RateLimiter::sweep(Shard &shard, std::int64_t nowMs) {
    // Time to fill an empty bucket: burst 10 at 2 per second gives 5000 ms. allow() has already
    // ruled out a zero rate.
    const auto refillMs = static_cast<std::int64_t>(rate_.burst / rate_.perSecond * 1000);
    std::erase_if(shard.buckets, [&](const auto &kv) { return nowMs - kv.second.at > refillMs; });
}

} // namespace tonikey::service

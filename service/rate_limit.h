#pragma once

// Token buckets by key (an address or an installation), kept in memory by each instance. Behind
// several instances the limits hold per instance, which is what keeps one instance responsive.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tonikey::service {

struct Rate {
    double perSecond = 0; // 0: unlimited
    double burst = 0;
};

class RateLimiter {
public:
    explicit RateLimiter(Rate rate) : rate_(rate) {}
    // Takes one token for `key` at `nowMs`; false when the bucket is empty.
    bool allow(std::string_view key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t at;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    void sweep(Shard &shard, std::int64_t nowMs);

    Rate rate_;
    std::array<Shard, 64> shards_;
};

} // namespace tonikey::service

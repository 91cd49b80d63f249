#pragma once

// The endpoints under /api, independent of the HTTP transport: a request in, an answer out
// through a callback (writes answer once they are committed).

#include "admin_key.h"
#include "rate_limit.h"
#include "storage.h"
#include "write_queue.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace tonikey::service {

struct Request {
    std::string method;
    std::string target; // path and query
    std::string body;
    std::string remote;
    std::string authorization;
    std::string timeHeader;
};

struct Response {
    Response() = default;
    Response(int s, std::string b, std::string type = "application/json")
        : status(s), body(std::move(b)), contentType(std::move(type)) {}
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ApiConfig {
    std::int64_t utcOffsetMs = -3 * 3'600'000;       // Brasília
    std::map<std::string, std::string> downloadUrls; // platform name -> installer address
    Rate perAddress{20, 120};
    Rate perInstall{0.5, 30};
    Rate adminPerAddress{0.2, 10};
    int rankingLimit = 1000;
    bool trustTimeHeader = false; // tests only: take "now" from X-Tonikey-Time
};

class Api {
public:
    using Respond = std::function<void(Response)>;

    Api(Backend &backend, WriteQueue &writes, AdminKey &admin, ApiConfig config);
    void handle(const Request &request, Respond respond);

private:
    std::int64_t now(const Request &request) const;
    void write(WriteOp op, Respond respond, bool touchesRanking);
    bool limited(const std::string &installId, std::int64_t at, Respond &respond);
    void ping(const Request &r, std::int64_t at, Respond respond);
    void nps(const Request &r, std::int64_t at, Respond respond);
    void postRanking(const Request &r, std::int64_t at, Respond respond);
    Response getRanking(std::string_view query, std::int64_t at);
    Response adminStats(const Request &r, std::int64_t at);
    void download(std::string_view platform, std::int64_t at, Respond respond);

    // The list is the same for every asker but for `me`: each row is kept as its JSON text
    // without the closing `"me":...}` part, made once per refresh of the cache.
    struct RankingCache {
        std::int64_t at = -1;
        std::vector<RankEntry> rows;
        std::vector<std::string> texts;
        std::int64_t total = 0;
    };

    Backend &backend_;
    WriteQueue &writes_;
    AdminKey &admin_;
    ApiConfig config_;
    RateLimiter addresses_;
    RateLimiter installs_;
    RateLimiter adminAddresses_;
    std::shared_mutex cacheMutex_;
    std::shared_ptr<const RankingCache> cache_;
};

// ISO 8601 UTC text with milliseconds.
std::string isoTime(std::int64_t ms);
std::string dayText(std::int64_t day);

} // namespace tonikey::service

/*
 * Answers the /api requests. handle() splits the target, fixes the request's time once, applies
 * the limit per address and hands over by path and method. Reads call the backend directly and
 * answer before handle() returns; pings, NPS answers and ranking changes are parsed, limited per
 * installation and submitted to the write queue, whose callback sends the answer later. The
 * ranking cache is shared between threads: readers refill it, and a stored ranking change drops
 * it. On reads, a StorageError becomes a 503 answer.
 */
#include "api.h"

#include "validation.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

namespace tonikey::service {
namespace {

using nlohmann::json;
using Clock = std::chrono::system_clock;

Response error(int status, std::string_view reason) {
    return {status, json{{"error", reason}}.dump()};
}

Response ok() {
    return {200, R"({"ok":true})"};
}

Response methodNotAllowed(const char *allow) {
    Response r = error(405, "method not allowed");
    r.headers.emplace_back("Allow", allow);
    return r;
}

json optional(const std::optional<std::string> &v) {
    return v ? json(*v) : json(nullptr);
}

// Turns a plus sign into a space and %XX into the byte it names, so "a%20b" becomes "a b". A
// percent sign without two hex digits after it is copied as it stands, so std::stoi is only given
// text it can convert.
std::string decodeComponent(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(
                static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else
            out.push_back(s[i] == '+' ? ' ' : s[i]);
    }
    return out;
}

// The first match wins, and names are compared without decoding them. A name without an equals
// sign gives an empty string, a missing name gives nullopt: for the key "id", "id&x=1" gives ""
// and "x=1" gives nullopt.
std::optional<std::string> queryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto part = query.substr(0, amp);
        const auto eq = part.find('=');
        if (part.substr(0, eq) == key)
            return eq == std::string_view::npos ? std::string()
                                                : decodeComponent(part.substr(eq + 1));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

double roundTo(double v, int decimals) {
    // With 4 decimals, 0.87654 is scaled to 8765.4, rounded to 8765 and scaled back to 0.8765.
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

} // namespace

std::string isoTime(std::int64_t ms) {
    using namespace std::chrono;
    // Integer division rounds towards zero, so times before 1970 are shifted first to round down
    // to the start of their day. For ms = -1 this gives day -1, and rest becomes 86,399,999: the
    // last millisecond of that day, not a negative time of day.
    const sys_days day{days{ms >= 0 ? ms / 86'400'000 : (ms - 86'399'999) / 86'400'000}};
    const year_month_day ymd{day};
    const std::int64_t rest = ms - day.time_since_epoch().count() * 86'400'000LL;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long long>(rest / 3'600'000),
                  static_cast<long long>(rest / 60'000 % 60),
                  static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000));
    return buf;
}

std::string dayText(std::int64_t day) {
    using namespace std::chrono;
    // The day is a count from 1970-01-01, which is day 0; negative counts give earlier dates.
    const year_month_day ymd{sys_days{days{day}}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

Api::Api(Backend &backend, WriteQueue &writes, AdminKey &admin, ApiConfig config)
    : backend_(backend), writes_(writes), admin_(admin), config_(std::move(config)),
      addresses_(config_.perAddress), installs_(config_.perInstall),
      adminAddresses_(config_.adminPerAddress) {}

std::int64_t Api::now(const Request &request) const {
    // A header that is not a number, or one too large for 64 bits, makes std::stoll throw; the
    // empty handler then lets the system clock decide.
    if (config_.trustTimeHeader && !request.timeHeader.empty()) {
        try {
            return std::stoll(request.timeHeader);
        } catch (const std::exception &) {
        }
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

// Every path through here answers exactly once or passes respond on to a method that does. The
// time is read once, so that the limits, the cache age and the stored record of one request agree.
void Api::handle(const Request &request, Respond respond) {
    const std::string_view target = request.target;
    const auto q = target.find('?');
    const std::string_view path = target.substr(0, q);
    const std::string_view query = q == std::string_view::npos ? "" : target.substr(q + 1);
    const std::int64_t at = now(request);
    const bool post = request.method == "POST";
    const bool get = request.method == "GET" || request.method == "HEAD";

    // Health is answered ahead of the limiter, so frequent probes neither use up the address's
    // allowance nor get a 429.
    if (path == "/api/health") {
        if (!get)
            return respond(methodNotAllowed("GET"));
        try {
            backend_.check();
            return respond({200, json{{"ok", true}, {"storage", backend_.name()}}.dump()});
        } catch (const StorageError &) {
            return respond(error(503, "storage unavailable"));
        }
    }
    // Unknown paths leave here without touching the limiter. A new endpoint must be added to this
    // list as well as to the branches below, and the final return relies on the list: what is left
    // there can only be the statistics path.
    const bool known = path == "/api/ping" || path == "/api/nps" || path == "/api/ranking" ||
                       path == "/api/admin/stats" || path.rfind("/api/download/", 0) == 0;
    if (!known)
        return respond(error(404, "not found"));
    if (!addresses_.allow(request.remote, at)) {
        Response r = error(429, "too many requests");
        r.headers.emplace_back("Retry-After", "5");
        return respond(std::move(r));
    }
    if (path == "/api/ranking") {
        if (get)
            return respond(getRanking(query, at));
        if (post)
            return postRanking(request, at, std::move(respond));
        return respond(methodNotAllowed("GET, POST"));
    }
    if (path.rfind("/api/download/", 0) == 0) {
        if (!get)
            return respond(methodNotAllowed("GET"));
        // 14 is the length of "/api/download/", so only the platform name is passed on.
        return download(path.substr(14), at, std::move(respond));
    }
    if (!post)
        return respond(methodNotAllowed("POST"));
    if (path == "/api/ping")
        return ping(request, at, std::move(respond));
    if (path == "/api/nps")
        return nps(request, at, std::move(respond));
    return respond(adminStats(request, at));
}

// Returns as soon as the operation is queued; respond is moved into the callback and called from
// there. The callback keeps a pointer to this object, so the Api must outlive the writes it has
// submitted.
void Api::write(WriteOp op, Respond respond, bool touchesRanking) {
    writes_.submit(std::move(op),
                   [this, respond = std::move(respond), touchesRanking](bool stored) {
                       // The cache is dropped before the answer goes out, so a client that reads
                       // the ranking after its answer does not get the list that was cached until
                       // then. Readers still building an answer hold their own shared_ptr and are
                       // not disturbed.
                       if (stored && touchesRanking) {
                           std::unique_lock lock(cacheMutex_);
                           cache_.reset();
                       }
                       respond(stored ? ok() : error(503, "storage unavailable"));
                   });
}

// A true result means the 429 has already been sent, and the caller must return without using
// respond again. It is taken by reference so that the caller can still move it into write() when
// the request is allowed.
bool Api::limited(const std::string &installId, std::int64_t at, Respond &respond) {
    if (installs_.allow(installId, at))
        return false;
    Response r = error(429, "too many requests");
    r.headers.emplace_back("Retry-After", "30");
    respond(std::move(r));
    return true;
}

void Api::ping(const Request &r, std::int64_t at, Respond respond) {
    auto parsed = parsePing(r.body);
    if (auto *bad = std::get_if<Invalid>(&parsed))
        return respond(error(400, bad->reason));
    auto ping = std::get<Ping>(std::move(parsed));
    // The limit is per installation and the identifier is in the body, so it can be checked only
    // after parsing. A malformed body therefore costs the installation nothing.
    if (limited(ping.installId, at, respond))
        return;
    ping.at = at;
    // The day follows the configured time zone, like the statistics window, and not the UTC date.
    ping.day = StatsWindow{at, config_.utcOffsetMs}.dayOf(at);
    write(std::move(ping), std::move(respond), false);
}

void Api::nps(const Request &r, std::int64_t at, Respond respond) {
    auto parsed = parseNps(r.body);
    if (auto *bad = std::get_if<Invalid>(&parsed))
        return respond(error(400, bad->reason));
    auto answer = std::get<NpsAnswer>(std::move(parsed));
    if (limited(answer.installId, at, respond))
        return;
    answer.at = at;
    write(std::move(answer), std::move(respond), false);
}

void Api::postRanking(const Request &r, std::int64_t at, Respond respond) {
    auto parsed = parseRanking(r.body);
    if (auto *bad = std::get_if<Invalid>(&parsed))
        return respond(error(400, bad->reason));
    // A valid body is either a score or a removal. Only the score is stamped with the time; both
    // count against the same installation limit, and both change the list, so both pass true to
    // drop the cache.
    auto op = std::get<std::variant<RankingScore, RankingRemoval>>(std::move(parsed));
    if (auto *score = std::get_if<RankingScore>(&op)) {
        if (limited(score->installId, at, respond))
            return;
        score->at = at;
        return write(std::move(*score), std::move(respond), true);
    }
    auto &removal = std::get<RankingRemoval>(op);
    if (limited(removal.installId, at, respond))
        return;
    write(std::move(removal), std::move(respond), true);
}

namespace {

// A row's JSON text up to, not including, its `"me":` member and the closing brace.
std::string rowText(std::int64_t pos, const RankEntry &e) {
    json row{{"pos", pos},
             {"call", optional(e.callsign)},
             {"name", optional(e.name)},
             {"score", e.score},
             {"stages", e.stages},
             {"accuracy", e.accuracy ? json(roundTo(*e.accuracy, 4)) : json()},
             {"seconds", e.seconds}};
    std::string text = row.dump();
    // dump() without indentation ends in the object's closing brace. Removing it leaves room for
    // the one member that differs between askers, which getRanking() completes with "true}" or
    // "false}".
    text.pop_back();
    text += ",\"me\":";
    return text;
}

} // namespace

Response Api::getRanking(std::string_view query, std::int64_t at) {
    const auto id = queryValue(query, "id");
    if (!id || !isInstallId(*id))
        return error(400, "id must be an installation identifier");
    // The comparison with the rows' identifiers is exact, so the asker's is lowered first;
    // otherwise an upper-case spelling would not be recognised as the same installation.
    std::string me = *id;
    for (auto &c : me)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // Read again at most once a second, and at once after a change made through this instance.
    std::shared_ptr<const RankingCache> cache;
    {
        // The shared lock covers only the copy of the pointer. A cache made at 5000 serves
        // requests from 5000 to 5999; one at 6000 reads again, and so does one at 4999, so a clock
        // set back cannot keep an old list alive.
        std::shared_lock lock(cacheMutex_);
        if (cache_ && cache_->at >= 0 && at >= cache_->at && at - cache_->at < 1000)
            cache = cache_;
    }
    try {
        if (!cache) {
            auto fresh = std::make_shared<RankingCache>();
            fresh->at = at;
            fresh->rows = backend_.ranking(config_.rankingLimit);
            // Fewer rows than the limit means the list is complete and its size is the total: 640
            // rows under a limit of 1000 give 640. Only a full list needs the separate count.
            fresh->total = static_cast<std::int64_t>(fresh->rows.size()) < config_.rankingLimit
                               ? static_cast<std::int64_t>(fresh->rows.size())
                               : backend_.rankedCount();
            fresh->texts.reserve(fresh->rows.size());
            for (std::size_t i = 0; i < fresh->rows.size(); ++i)
                fresh->texts.push_back(rowText(static_cast<std::int64_t>(i) + 1, fresh->rows[i]));
            // The lock is taken after the backend calls, so a slow read does not block other
            // readers; several of them may refresh at the same time, and the last one stays. The
            // object is filled in before it is published and not changed afterwards, so it can be
            // read without a lock.
            std::unique_lock lock(cacheMutex_);
            cache_ = fresh;
            cache = std::move(fresh);
        }
        std::string body = "{\"rows\":[";
        body.reserve(cache->texts.size() * 120 + 64);
        bool meListed = false;
        for (std::size_t i = 0; i < cache->rows.size(); ++i) {
            const bool isMe = cache->rows[i].installId == me;
            meListed = meListed || isMe;
            if (i)
                body += ',';
            body += cache->texts[i];
            body += isMe ? "true}" : "false}";
        }
        // The asker's own row is added at the end only when the list was cut off. If the list is
        // complete, an asker who is not in it has no rank to look up. This row is read now and is
        // not part of the cache.
        if (!meListed && cache->total > static_cast<std::int64_t>(cache->rows.size()))
            if (auto own = backend_.rankOf(me)) {
                if (!cache->rows.empty())
                    body += ',';
                body += rowText(own->first, own->second) + "true}";
            }
        body += "],\"total\":" + std::to_string(cache->total) + "}";
        return {200, std::move(body)};
    } catch (const StorageError &) {
        return error(503, "storage unavailable");
    }
}

Response Api::adminStats(const Request &r, std::int64_t at) {
    // This second, separate limit comes before the key check because a wrong key costs a slow hash
    // each time. The general limit per address has already been applied in handle().
    if (!adminAddresses_.allow(r.remote, at))
        return error(429, "too many requests");
    static constexpr std::string_view bearer = "Bearer ";
    const std::string_view auth = r.authorization;
    // The length test also refuses "Bearer " with nothing after it. The scheme is compared
    // exactly, including its capital letter and single space.
    if (auth.size() <= bearer.size() || auth.substr(0, bearer.size()) != bearer ||
        !admin_.verify(auth.substr(bearer.size()))) {
        Response out = error(401, "unauthorized");
        out.headers.emplace_back("WWW-Authenticate", "Bearer");
        return out;
    }
    // The body is looked at only after the key has been accepted, so an unauthorized caller gets
    // 401 whatever the body holds.
    if (auto bad = parseEmpty(r.body))
        return error(400, bad->reason);

    Stats st;
    try {
        st = backend_.stats(StatsWindow{at, config_.utcOffsetMs});
    } catch (const StorageError &) {
        return error(503, "storage unavailable");
    }
    const auto &t = st.totals;
    json series = json::array();
    for (const auto &d : st.series)
        series.push_back({{"day", dayText(d.day)},
                          {"active", d.active},
                          {"new", d.fresh},
                          {"downloads", d.downloads}});
    auto labels = [](const std::vector<LabelCount> &list) {
        json out = json::array();
        for (const auto &l : list)
            out.push_back({{"label", l.label}, {"count", l.count}});
        return out;
    };
    json people = json::array();
    for (const auto &p : st.people)
        people.push_back({{"callsign", p.callsign},
                          {"online", p.online},
                          {"installs", p.installs},
                          {"version", optional(p.version)},
                          {"os", optional(p.os)},
                          {"first_seen", isoTime(p.firstSeen)},
                          {"last_seen", isoTime(p.lastSeen)}});
    json months = json::array();
    for (const auto &m : st.npsMonths) {
        // The share of promoters minus the share of detractors, in whole percent: 6 promoters and
        // 1 detractor among 10 responses give 50. A month without responses gives 0 instead of a
        // division by zero.
        const double nps =
            m.responses ? std::round(100.0 * static_cast<double>(m.promoters - m.detractors) /
                                     static_cast<double>(m.responses))
                        : 0.0;
        months.push_back({{"month", m.month},
                          {"nps", static_cast<std::int64_t>(nps)},
                          {"average", roundTo(m.average, 2)},
                          {"responses", m.responses},
                          {"promoters", m.promoters},
                          {"passives", m.passives},
                          {"detractors", m.detractors}});
    }
    json latest = json::array();
    for (const auto &a : st.npsLatest)
        latest.push_back({{"score", a.score},
                          {"callsign", optional(a.callsign)},
                          {"created_at", isoTime(a.createdAt)},
                          {"version", optional(a.version)},
                          {"comment", a.comment}});
    json out{{"generatedAt", isoTime(st.generatedAt)},
             {"totals",
              {{"online", t.online},
               {"online_callsigns", t.onlineCallsigns},
               {"installs", t.installs},
               {"new_7d", t.new7d},
               {"callsigns", t.callsigns},
               {"active_today", t.activeToday},
               {"active_7d", t.active7d},
               {"active_30d", t.active30d},
               {"downloads", t.downloads}}},
             {"series", std::move(series)},
             {"versions", labels(st.versions)},
             {"systems", labels(st.systems)},
             {"downloads", labels(st.downloads)},
             {"people", std::move(people)},
             {"nps", {{"months", std::move(months)}, {"latest", std::move(latest)}}}};
    Response res{200, out.dump()};
    // The answer holds callsigns and comments, so neither browsers nor proxies should keep a copy.
    res.headers.emplace_back("Cache-Control", "no-store");
    return res;
}

void Api::download(std::string_view platform, std::int64_t at, Respond respond) {
    // The name must match a configured platform exactly; it is not decoded or lowered. Only
    // configured addresses can therefore become a redirect target, and only configured names are
    // counted.
    const auto it = config_.downloadUrls.find(std::string(platform));
    if (it == config_.downloadUrls.end()) {
        return respond(error(404, "unknown platform"));
    }
    const std::string location = it->second;
    // Counting never holds up the visitor: the redirect goes out whether or not it was stored.
    writes_.submit(Download{it->first, at, StatsWindow{at, config_.utcOffsetMs}.dayOf(at)},
                   [](bool) {});
    Response r{302, {}, "text/plain"};
    r.headers.emplace_back("Location", location);
    // A stored redirect would be followed without coming back here, and the next download would
    // not be counted.
    r.headers.emplace_back("Cache-Control", "no-store");
    respond(std::move(r));
}

} // namespace tonikey::service

/*
 * Turns JSON request bodies into typed records, or into an Invalid with a readable reason. Each
 * parser reads the body with parseObject, lets Fields refuse unknown keys, and then checks the
 * values one by one. The first failed check throws Refused, which is caught before the public
 * function returns, so callers see only a result. Times and day numbers are not set here; whoever
 * queues the record has to fill them in.
 */
#include "validation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace tonikey::service {
namespace {

using nlohmann::json;

// Deliberately unrelated to std::exception in type: thrown inside the parser callback, it passes
// the json::exception handler in parseObject and keeps its own reason.
struct Refused {
    std::string reason;
};

// Only flat objects are accepted, so anything below the first level stops the parser at once,
// and a key given twice is refused rather than silently overwritten.
json parseObject(std::string_view body) {
    std::set<std::string> keys;
    json::parser_callback_t guard = [&keys](int depth, json::parse_event_t event, json &parsed) {
        // The keys and values of the outer object arrive at depth 1. In {"a":{"b":1}} the key b
        // arrives at depth 2 and ends the parse.
        if (depth > 1)
            throw Refused{"nested values are not accepted"};
        if (event == json::parse_event_t::key && depth == 1 &&
            !keys.insert(parsed.get<std::string>()).second)
            throw Refused{"duplicate field " + parsed.get<std::string>()};
        return true;
    };
    json value;
    try {
        value = json::parse(body.begin(), body.end(), guard);
    } catch (const json::exception &) {
        throw Refused{"body is not valid JSON"};
    }
    // A bare number, text or array is valid JSON and gets this far, so it is refused here.
    if (!value.is_object())
        throw Refused{"body must be a JSON object"};
    return value;
}

// Counts the bytes that don't continue a UTF-8 character (those not of the form 10xxxxxx): the two
// bytes C3 A9 count as one. The JSON parser has already refused malformed UTF-8.
std::size_t codePoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool hasControl(std::string_view s, bool allowLineBreaks) {
    return std::any_of(s.begin(), s.end(), [allowLineBreaks](char ch) {
        // As a signed char, the bytes of non-ASCII letters would be negative and pass for control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        if (allowLineBreaks && (c == '\n' || c == '\r' || c == '\t'))
            return false;
        return c < 0x20 || c == 0x7F;
    });
}

// Typed access to one parsed object, where each getter returns a checked value or throws Refused.
// It keeps only a reference, so the object must outlive it.
class Fields {
public:
    Fields(const json &object, std::initializer_list<const char *> allowed) : o_(object) {
        for (auto it = o_.begin(); it != o_.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&](const char *a) { return it.key() == a; }))
                throw Refused{"unknown field " + it.key()};
    }

    // A key holding null counts as present; whether null is allowed is up to the caller.
    const json &need(const char *key) const {
        auto it = o_.find(key);
        if (it == o_.end())
            throw Refused{std::string("missing field ") + key};
        return *it;
    }

    std::string installId() const {
        const auto &v = need("installId");
        if (!v.is_string() || !isInstallId(v.get_ref<const std::string &>()))
            throw Refused{"installId must be a UUID"};
        std::string id = v.get<std::string>();
        // Both letter cases are accepted but lower case is stored, so the same UUID written either
        // way stays one installation in the database.
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return id;
    }

    std::optional<std::string> callsign() const {
        // The key must be there even when there is no callsign; null says so explicitly.
        const auto &v = need("callsign");
        if (v.is_null())
            return std::nullopt;
        if (!v.is_string() || !isCallsign(v.get_ref<const std::string &>()))
            throw Refused{"callsign must be null or a callsign"};
        return v.get<std::string>();
    }

    std::string version() const {
        const auto &v = need("version");
        if (!v.is_string())
            throw Refused{"version must be text"};
        const auto &s = v.get_ref<const std::string &>();
        const bool ok = !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
        });
        if (!ok)
            throw Refused{"version must be a version number"};
        return s;
    }

    // Accepts whole numbers from low to high, both included. high must not be negative, as it is
    // also compared as an unsigned value.
    std::int64_t integer(const char *key, std::int64_t low, std::int64_t high) const {
        const auto &v = need(key);
        std::int64_t n = 0;
        if (v.is_number_integer())
            n = v.get<std::int64_t>();
        else if (v.is_number_float()) {
            // JSON has one number type; 12.0 is a whole number, 12.5 is not.
            const double d = v.get<double>();
            // The range is checked before the cast, because converting a double that doesn't fit
            // into an int64 is undefined.
            if (!std::isfinite(d) || std::floor(d) != d || d < static_cast<double>(low) ||
                d > static_cast<double>(high))
                throw Refused{std::string(key) + " must be a whole number in range"};
            n = static_cast<std::int64_t>(d);
        } else
            throw Refused{std::string(key) + " must be a whole number"};
        // A number above the int64 range wraps when read as signed: 18446744073709551615 would
        // become -1. Comparing the unsigned value catches it whatever low is.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
            throw Refused{std::string(key) + " is out of range"};
        if (n < low || n > high)
            throw Refused{std::string(key) + " is out of range"};
        return n;
    }

    bool has(const char *key) const { return o_.contains(key); }

private:
    const json &o_;
};

// Runs a parser body and turns a Refused into Invalid. Other exceptions pass through.
template <typename T, typename F> Parsed<T> guarded(F &&f) {
    try {
        return f();
    } catch (const Refused &r) {
        return Invalid{r.reason};
    }
}

} // namespace

// Checks only the shape, 8-4-4-4-12 hex digits in either case; the version and variant digits of
// the UUID are not looked at.
bool isInstallId(std::string_view s) {
    if (s.size() != 36)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

// One to three letters or digits, a digit, up to four letters or digits, a letter, and an
// optional "/" with one to four letters or digits; upper case only, as the app stores it.
bool isCallsign(std::string_view s) {
    auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    const auto slash = s.find('/');
    const std::string_view base = s.substr(0, slash);
    // Everything after the first slash is the suffix, so a second slash fails the letter-or-digit
    // test. "K1ABC/" is refused for its empty suffix.
    if (slash != std::string_view::npos) {
        const auto suffix = s.substr(slash + 1);
        if (suffix.empty() || suffix.size() > 4 ||
            !std::all_of(suffix.begin(), suffix.end(), alnum))
            return false;
    }
    // Nine is the longest base: 3 + 1 + 4 + 1.
    if (base.size() < 3 || base.size() > 9 || !std::all_of(base.begin(), base.end(), alnum))
        return false;
    if (base.back() < 'A' || base.back() > 'Z')
        return false;
    // Some split into prefix (1-3), digit, middle (0-4), final letter must exist.
    const std::size_t n = base.size();
    // Tries each prefix length, since prefixes may hold digits themselves. "DL1ABC" fails with 1,
    // as L is no digit, and passes with 2: the digit is 1 and the middle has 6 - 2 - 2 = 2
    // characters. The loop bound keeps that unsigned subtraction from wrapping.
    for (std::size_t prefix = 1; prefix <= 3 && prefix + 2 <= n; ++prefix) {
        const std::size_t middle = n - prefix - 2;
        if (middle <= 4 && base[prefix] >= '0' && base[prefix] <= '9')
            return true;
    }
    return false;
}

// Matches exactly and in lower case; a ping with any other os is refused.
bool isPlatform(std::string_view s) {
    return s == "macos" || s == "windows" || s == "linux" || s == "other" || s == "web";
}

Parsed<Ping> parsePing(std::string_view body) {
    return guarded<Ping>([&] {
        const json o = parseObject(body);
        Fields f(o, {"installId", "callsign", "version", "os"});
        Ping p;
        p.installId = f.installId();
        p.callsign = f.callsign();
        p.version = f.version();
        const auto &os = f.need("os");
        if (!os.is_string() || !isPlatform(os.get_ref<const std::string &>()))
            throw Refused{"os must be a platform name"};
        p.os = os.get<std::string>();
        return p;
    });
}

Parsed<NpsAnswer> parseNps(std::string_view body) {
    return guarded<NpsAnswer>([&] {
        const json o = parseObject(body);
        Fields f(o, {"installId", "score", "comment", "callsign", "version"});
        NpsAnswer a;
        a.installId = f.installId();
        a.score = static_cast<int>(f.integer("score", 0, 10));
        const auto &c = f.need("comment");
        if (!c.is_string())
            throw Refused{"comment must be text"};
        a.comment = c.get<std::string>();
        // The limit counts characters, not bytes, so accented text gets the same room. Line breaks
        // and tabs are allowed, and an empty comment is accepted.
        if (codePoints(a.comment) > maxCommentChars || hasControl(a.comment, true))
            throw Refused{"comment is too long or holds control characters"};
        a.callsign = f.callsign();
        a.version = f.version();
        return a;
    });
}

Parsed<std::variant<RankingScore, RankingRemoval>> parseRanking(std::string_view body) {
    using Out = std::variant<RankingScore, RankingRemoval>;
    return guarded<Out>([&]() -> Out {
        const json o = parseObject(body);
        // The mere presence of "remove" selects the removal form, which then allows no score
        // fields beside it.
        if (o.contains("remove")) {
            Fields f(o, {"installId", "remove"});
            // Compared as JSON values, so 1 or "true" doesn't count as true.
            if (f.need("remove") != json(true))
                throw Refused{"remove must be true"};
            return RankingRemoval{f.installId()};
        }
        Fields f(o, {"installId", "callsign", "name", "score", "stages", "accuracy", "seconds",
                     "version"});
        RankingScore r;
        r.installId = f.installId();
        r.callsign = f.callsign();
        const auto &name = f.need("name");
        if (!name.is_null()) {
            if (!name.is_string())
                throw Refused{"name must be null or text"};
            const auto &s = name.get_ref<const std::string &>();
            if (s.empty() || codePoints(s) > maxNameChars || hasControl(s, false))
                throw Refused{"name is empty, too long or holds control characters"};
            r.name = s;
        }
        // Either one will do, but an entry with neither would have nothing to show in the list.
        if (!r.callsign && !r.name)
            throw Refused{"a callsign or a name is needed"};
        r.score = f.integer("score", 0, maxScore);
        r.stages = static_cast<int>(f.integer("stages", 0, maxStages));
        // Each completed stage is worth at least 250 points, so 4 stages need 1000 and a score of
        // 999 is refused.
        if (r.score < static_cast<std::int64_t>(r.stages) * 250)
            throw Refused{"score is lower than the completed stages give"};
        const auto &acc = f.need("accuracy");
        if (!acc.is_null()) {
            if (!acc.is_number() || acc.get<double>() < 0 || acc.get<double>() > 1)
                throw Refused{"accuracy must be null or a number from 0 to 1"};
            r.accuracy = acc.get<double>();
        }
        r.seconds = f.integer("seconds", 0, maxSeconds);
        r.version = f.version();
        return r;
    });
}

// Success is the empty optional. Only an object without fields passes; a body of no bytes at all
// is invalid JSON and is refused.
std::optional<Invalid> parseEmpty(std::string_view body) {
    try {
        const json o = parseObject(body);
        if (!o.empty())
            return Invalid{"expected an empty object"};
        return std::nullopt;
    } catch (const Refused &r) {
        return Invalid{r.reason};
    }
}

} // namespace tonikey::service

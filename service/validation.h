#pragma once

// Strict reading of request bodies: a flat JSON object with exactly the expected fields, each of
// the right type and within its bounds. Anything else is refused with a short reason.

#include "records.h"

#include <string>
#include <string_view>
#include <variant>

namespace tonikey::service {

struct Invalid {
    std::string reason;
};

template <typename T> using Parsed = std::variant<T, Invalid>;

// Upper bounds of what the app can send.
inline constexpr std::int64_t maxScore = 25'000'000;
inline constexpr int maxStages = 8; // the longest trail plus the bonus stage
inline constexpr std::int64_t maxSeconds = 20LL * 365 * 86400; // twenty years of practice
inline constexpr std::size_t maxCommentChars = 1000;
inline constexpr std::size_t maxNameChars = 40;

bool isInstallId(std::string_view text);
bool isCallsign(std::string_view text);
bool isPlatform(std::string_view text);

Parsed<Ping> parsePing(std::string_view body);
Parsed<NpsAnswer> parseNps(std::string_view body);
Parsed<std::variant<RankingScore, RankingRemoval>> parseRanking(std::string_view body);
// The statistics take an empty object.
std::optional<Invalid> parseEmpty(std::string_view body);

} // namespace tonikey::service

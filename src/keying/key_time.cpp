#include "keying/key_time.h"

#include <algorithm>
#include <cstring>

namespace tonikey::keying {
namespace {

// Events reach the window within milliseconds; a timestamp further behind than this is taken to
// be on another clock.
constexpr std::uint32_t plausibleDelayMillis = 500;

} // namespace

KeyClock::time_point keyEventTime(std::uint64_t eventMillis, KeyClock::time_point readAt) {
    using namespace std::chrono;
    if (eventMillis == 0)
        return readAt;
    const auto readMillis = duration_cast<milliseconds>(readAt.time_since_epoch());
    const auto behind =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(readMillis.count()) - eventMillis);
    if (behind > plausibleDelayMillis)
        return readAt;
    const KeyClock::time_point millisecondStart{readMillis - milliseconds(behind)};
    return std::min(readAt, millisecondStart + microseconds(500));
}

bool platformStampsMonotonicTime(const char *platformName) {
    return platformName != nullptr &&
           (std::strcmp(platformName, "xcb") == 0 || std::strcmp(platformName, "wayland") == 0);
}

} // namespace tonikey::keying

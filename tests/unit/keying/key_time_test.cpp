#include "keying/key_time.h"

#include <gtest/gtest.h>

namespace tonikey::keying {
namespace {

using std::chrono::microseconds;

KeyClock::time_point atMicros(std::int64_t us) {
    return KeyClock::time_point(microseconds(us));
}

TEST(KeyEventTime, MiddleOfTheStampedMillisecondButNeverAfterTheRead) {
    constexpr std::uint64_t wrap = 1ull << 32;
    struct Case {
        const char *what;
        std::uint64_t stamp;
        std::int64_t readUs;
        std::int64_t expectedUs;
    } cases[] = {
        {"read late in the same millisecond", 1000, 1'000'800, 1'000'500},
        {"read early in the same millisecond", 1000, 1'000'200, 1'000'200},
        {"read two milliseconds later", 998, 1'000'800, 998'500},
        {"across the 32-bit wrap", wrap - 2, static_cast<std::int64_t>(wrap + 3) * 1000 + 700,
         static_cast<std::int64_t>(wrap - 2) * 1000 + 500},
        {"no timestamp", 0, 1'000'800, 1'000'800},
        {"stamped after the read: another clock", 1002, 1'000'800, 1'000'800},
        {"seconds behind: another clock", 1000, 9'000'800, 9'000'800},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(keyEventTime(c.stamp, atMicros(c.readUs)), atMicros(c.expectedUs)) << c.what;
    }
}

TEST(KeyEventTime, OnlyPlatformsThatStampTheMonotonicClockAreTrusted) {
    EXPECT_TRUE(platformStampsMonotonicTime("xcb"));
    EXPECT_TRUE(platformStampsMonotonicTime("wayland"));
    EXPECT_FALSE(platformStampsMonotonicTime("offscreen"));
    EXPECT_FALSE(platformStampsMonotonicTime("windows"));
    EXPECT_FALSE(platformStampsMonotonicTime(nullptr));
}

} // namespace
} // namespace tonikey::keying

#pragma once

// When a key event happened, on the steady clock the audio engine's block clock uses.

#include <chrono>
#include <cstdint>

namespace tonikey::keying {

using KeyClock = std::chrono::steady_clock;

// The moment of a key event from its platform timestamp (`eventMillis`, milliseconds, wrapping
// at 32 bits as X11 and Wayland give it) and the moment it was read. X11 and Wayland stamp input
// with the monotonic clock in whole milliseconds, which is the steady clock's; the event happened
// within that millisecond and not after it was read, so the estimate is the middle of that
// interval. A timestamp of 0, or one that is not a little before the read time (another clock, a
// synthesised event), is not trusted and the read time stands.
KeyClock::time_point keyEventTime(std::uint64_t eventMillis, KeyClock::time_point readAt);

// Whether this platform's key timestamps are on the monotonic clock ("xcb", "wayland").
bool platformStampsMonotonicTime(const char *platformName);

} // namespace tonikey::keying

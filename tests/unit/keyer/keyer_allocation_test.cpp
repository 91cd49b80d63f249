// The keyer runs on the audio thread, where nothing may allocate: this executable links the
// allocation trap, which aborts on any allocation made while a test forbids it.
#include "audio/engine/iambic_keyer.h"
#include "support/alloc_trap.h"

#include <gtest/gtest.h>
#include <random>

namespace tonikey::audio {
namespace {

TEST(KeyerAllocationTrap, CatchesAnAllocationWhileSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test::NoAllocationScope trap;
            ::operator delete(::operator new(64));
        },
        "operator new on a thread where allocations are forbidden");
}

TEST(KeyerAllocationTrap, KeyingAConfiguringAndResettingAllocateNothing) {
    KeyerConfig config;
    std::minstd_rand random(20261220);
    std::uint64_t tonesOn = 0;
    std::uint64_t events = 0;
    {
        // Any allocation in here aborts the test with the trap's message.
        test::NoAllocationScope trap;
        IambicKeyer keyer(48000, config);
        for (int block = 0; block < 20000; ++block) {
            // Between blocks, as the processor applies its messages.
            const auto roll = random() % 100;
            if (roll < 30) {
                keyer.setPaddle(random() % 2 ? '.' : '-', random() % 2 == 0);
            } else if (roll < 33) {
                config.wpm = 5 + static_cast<double>(random() % 400);
                config.mode = "ABS"[random() % 3];
                config.charGapUnits = 1 + static_cast<double>(random() % 40) / 10;
                config.wordGapUnits = 3 + static_cast<double>(random() % 60) / 10;
                keyer.configure(config);
            } else if (roll < 34) {
                keyer.reset();
            }
            for (int frame = 0; frame < 128; ++frame) {
                tonesOn += keyer.tick() ? 1 : 0;
            }
            events += keyer.events().size();
            keyer.clearEvents();
        }
    }
    // The session really keyed: tones sounded and events came.
    EXPECT_GT(tonesOn, 0u);
    EXPECT_GT(events, 100u);
}

} // namespace
} // namespace tonikey::audio

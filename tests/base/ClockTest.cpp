/*
 * Checks a clock that either follows the system time, possibly with an offset, or stands still at
 * a set instant until it is advanced. What it keeps is an instant, and the local time is worked
 * out from that in the current zone, so a daylight saving change shows up in now() as it would on
 * a device. Tests that depend on a zone choose it before they build or read local times. The last
 * two run clock values through stored stamps, as a cool-down does.
 */
#include "platform/base/Clock.h"

#include "tests/base/TzGuard.h"

#include <gtest/gtest.h>

namespace sd {
namespace {

using test::TzTest;

TEST(Clock, DefaultsToSystemTime) {
    Clock clock;
    EXPECT_FALSE(clock.isFixed());
    EXPECT_EQ(clock.now().kind(), DateTimeKind::Local);
    // The two clocks are read one after the other, so a gap of up to 5 seconds is allowed;
    // duration() drops the sign.
    EXPECT_LT((clock.utcNow() - systemUtcNow()).duration().totalSeconds(), 5);
    EXPECT_LT((clock.now().toUniversal() - systemUtcNow()).duration().totalSeconds(), 5);
}

TEST(Clock, SystemClockCanBeSkewed) {
    Clock clock;
    // Advancing a running clock shifts it without stopping it, and useSystemTime clears the shift.
    clock.advance(3600);
    EXPECT_FALSE(clock.isFixed());
    EXPECT_NEAR((clock.utcNow() - systemUtcNow()).totalSeconds(), 3600, 5);
    clock.useSystemTime();
    EXPECT_NEAR((clock.utcNow() - systemUtcNow()).totalSeconds(), 0, 5);
}

TEST_F(TzTest, FixedClockStaysUntilAdvanced) {
    zone("Europe/Berlin");
    Clock clock;
    const DateTime start = DateTime::local(2024, 5, 1, 10, 0, 0);
    clock.set(start);
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(clock.now().kind(), DateTimeKind::Local);
    // Berlin is two hours ahead of UTC in May.
    EXPECT_EQ(clock.utcNow().toString(), "2024-05-01 08:00:00");
    EXPECT_EQ(clock.now(), start);
    clock.advance(90.5);
    EXPECT_EQ(clock.now() - start, TimeSpan::fromSeconds(90.5));
    clock.advance(-3600);
    // 10:00:00 plus 90.5 seconds minus one hour is 09:01:30.5; the text leaves out the fraction.
    EXPECT_EQ(clock.now().toString(), "2024-05-01 09:01:30");
    clock.useSystemTime();
    EXPECT_FALSE(clock.isFixed());
    EXPECT_GE(clock.now().year(), 2024);
}

TEST_F(TzTest, FixedClockAcrossDstShowsDeviceTime) {
    zone("Europe/Berlin");
    Clock clock;
    clock.set(DateTime::local(2024, 3, 31, 1, 59, 0));
    // Two minutes after 01:59 the wall clock has jumped from 02:00 to 03:00, hence 03:01.
    clock.advance(120);
    EXPECT_EQ(clock.now().toString(), "2024-03-31 03:01:00");
    clock.set(DateTime::utc(2024, 10, 27, 0, 30, 0));  // 02:30 CEST, first pass
    const DateTime first = clock.now();
    EXPECT_EQ(first.toString(), "2024-10-27 02:30:00");
    EXPECT_TRUE(first.ambiguousDst());
    clock.advance(3600);
    EXPECT_EQ(clock.now().toString(), "2024-10-27 02:30:00");  // second pass
    EXPECT_FALSE(clock.now().ambiguousDst());
    // A local value with the flag set keeps its instant when used to set the clock.
    clock.set(first);
    EXPECT_EQ(clock.utcNow().toString(), "2024-10-27 00:30:00");
}

TEST_F(TzTest, CoolDownWithAFixedClock) {
    zone("America/New_York");
    Clock clock;
    clock.set(DateTime::local(2024, 11, 3, 0, 50, 0));
    const std::string stamp = writeStamp(clock.now());
    // The cast cuts toward zero: 29:59 gives 29, and after the clock is set back the difference of
    // -1.5 minutes gives -1.
    auto elapsedMinutes = [&] { return static_cast<int>((clock.now() - *readStamp(stamp)).totalMinutes()); };
    clock.advance(29 * 60 + 59);
    EXPECT_EQ(elapsedMinutes(), 29);
    clock.advance(1);
    EXPECT_EQ(elapsedMinutes(), 30);
    clock.advance(-31 * 60 - 30);  // device clock set back before the press
    EXPECT_EQ(elapsedMinutes(), -1);
}

TEST_F(TzTest, NowRoundTripsThroughAStampAtEveryMinuteOfAFallBackNight) {
    zone("America/New_York");
    Clock clock;
    // 04:00 UTC is midnight in New York, so the four hours cover both passes of 01:00 to 02:00.
    clock.set(DateTime::utc(2024, 11, 3, 4, 0, 0));
    for (int i = 0; i < 4 * 60; ++i) {
        const DateTime now = clock.now();
        const auto back = readStamp(writeStamp(now));
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->ticks(), now.ticks()) << now.toString();
        // Both passes show the same local ticks, so only the UTC comparison can tell that the
        // right one came back.
        ASSERT_EQ(back->toUniversal(), clock.utcNow()) << now.toString();
        clock.advance(60);
    }
}

}  // namespace
}  // namespace sd

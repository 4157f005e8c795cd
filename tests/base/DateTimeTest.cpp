/*
 * Checks dates held as ticks, the differences between them and the decimal stamps they are stored
 * as. A local time is turned into UTC ticks in the low 62 bits of a number, with the kind in the
 * top two bits; that number is written as text, and reading reverses each step. Local conversions
 * use one current time zone shared by all of them, so tests set the zone before they convert. Most
 * of the effort goes into hours that are skipped or repeated, where wall-clock time and real time
 * disagree.
 */
#include "platform/base/DateTime.h"

#include "platform/base/Log.h"
#include "tests/base/TzGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sd {
namespace {

using test::TzTest;

// 730,119 days after 0001-01-01, times 864,000,000,000 ticks of 100 nanoseconds a day.
constexpr int64_t kY2000Utc = 630'822'816'000'000'000;
constexpr uint64_t kMask62 = (uint64_t{1} << 62) - 1;

// The unsigned cast makes the shift bring in zeros, so a negative stamp gives 2 and not a negative
// number.
uint64_t topBits(int64_t v) { return static_cast<uint64_t>(v) >> 62; }
int64_t low62(int64_t v) { return static_cast<int64_t>(static_cast<uint64_t>(v) & kMask62); }

// Goes through UTC on purpose: toLocal knows which pass of a repeated hour it is in and sets the
// flag, which DateTime::local cannot do.
DateTime localOfUtc(int y, int mo, int d, int h, int mi, int s = 0) {
    return DateTime::utc(y, mo, d, h, mi, s).toLocal();
}

// ---- known values -----------------------------------------------------------------------------

TEST(DateTime, KnownInstants) {
    EXPECT_EQ(DateTime::utc(2000, 1, 1).ticks(), kY2000Utc);
    EXPECT_EQ(DateTime::utc(1970, 1, 1).ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::utc(1, 1, 1).ticks(), 0);
    // A millisecond holds 10,000 ticks, so the last tick of the last day comes 9,999 after its
    // final millisecond begins.
    EXPECT_EQ(DateTime::make(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).ticks() + 9'999,
              DateTime::kMaxTicks);
}

TEST_F(TzTest, LocalStampHoldsUtcTicksUnderTheLocalMark) {
    struct Case {
        const char* zone;
        DateTime local;
    };
    // Four wall-clock times for one instant, so the same bits are expected in each zone. They are
    // built before their zone is set, which works because a local value just holds wall-clock
    // ticks and toBinary does the conversion.
    for (const Case& c : {Case{"Europe/Berlin", DateTime::local(2000, 1, 1, 1, 0, 0)},
                          Case{"America/New_York", DateTime::local(1999, 12, 31, 19, 0, 0)},
                          Case{"UTC", DateTime::local(2000, 1, 1, 0, 0, 0)},
                          Case{"Asia/Kolkata", DateTime::local(2000, 1, 1, 5, 30, 0)}}) {
        zone(c.zone);
        const int64_t bin = c.local.toBinary();
        EXPECT_LT(bin, 0) << c.zone;
        // Binary 10 marks a local time. Its upper bit is the sign bit, which is why such a stamp
        // is negative.
        EXPECT_EQ(topBits(bin), 2u) << c.zone;
        EXPECT_EQ(low62(bin), kY2000Utc) << c.zone;
        EXPECT_EQ(writeStamp(c.local), std::to_string(bin));
        EXPECT_EQ(std::to_string(bin), std::to_string(static_cast<int64_t>(0x8000'0000'0000'0000ull |
                                                                           static_cast<uint64_t>(kY2000Utc))));
    }
}

TEST_F(TzTest, SummerStampUsesDaylightOffset) {
    zone("Europe/Berlin");
    // 14:00 in Berlin minus 2 hours and 08:00 in New York plus 4 hours are both 12:00 UTC.
    EXPECT_EQ(low62(DateTime::local(2024, 7, 1, 14, 0, 0).toBinary()), DateTime::utc(2024, 7, 1, 12, 0, 0).ticks());
    zone("America/New_York");
    EXPECT_EQ(low62(DateTime::local(2024, 7, 1, 8, 0, 0).toBinary()), DateTime::utc(2024, 7, 1, 12, 0, 0).ticks());
}

// The mark is 1 for UTC and 0 for an unspecified kind, so an unspecified value's binary form
// equals its ticks. Neither is shifted by the zone, and reading takes the kind back from the mark.
TEST(DateTime, UtcAndUnspecifiedBinaryKeepTheirTicks) {
    const DateTime u = DateTime::utc(2000, 1, 1);
    EXPECT_EQ(topBits(u.toBinary()), 1u);
    EXPECT_EQ(low62(u.toBinary()), kY2000Utc);
    const DateTime n(kY2000Utc);
    EXPECT_EQ(n.toBinary(), kY2000Utc);
    EXPECT_EQ(DateTime::fromBinary(u.toBinary()).kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::fromBinary(u.toBinary()).ticks(), kY2000Utc);
    EXPECT_EQ(DateTime::fromBinary(kY2000Utc).kind(), DateTimeKind::Unspecified);
}

// ---- round trips ------------------------------------------------------------------------------

struct Transition {
    const char* zone;
    DateTime utcDay;  // a UTC midnight near a transition
};

// Lord Howe moves its clocks by 30 minutes, which catches code that assumes a full hour. Kolkata
// and UTC have no change on these days and serve as the plain case.
const Transition kTransitions[] = {
    {"Europe/Berlin", DateTime::utc(2024, 3, 31)},      {"Europe/Berlin", DateTime::utc(2024, 10, 27)},
    {"America/New_York", DateTime::utc(2024, 3, 10)},   {"America/New_York", DateTime::utc(2024, 11, 3)},
    {"Australia/Lord_Howe", DateTime::utc(2024, 4, 6)}, {"Australia/Lord_Howe", DateTime::utc(2024, 10, 5)},
    {"Asia/Kolkata", DateTime::utc(2024, 3, 31)},       {"UTC", DateTime::utc(2024, 3, 31)},
};

// "Now" at any instant, written and read back, is the same local time and the same instant,
// including both passes of a repeated hour.
TEST_F(TzTest, RoundTripOfNowThroughTransitions) {
    for (const Transition& t : kTransitions) {
        zone(t.zone);
        // About 7 minutes with an odd remainder, so the samples fall at varying seconds and
        // fractions and would show any rounding. Three days give roughly 600 samples for each
        // entry.
        const int64_t step = 7 * kTicksPerMinute + 13 * kTicksPerSecond + 1234567;
        // The change can fall many hours from UTC midnight, so the range runs from one day before
        // to two days after the start of the day.
        for (int64_t u = t.utcDay.ticks() - kTicksPerDay; u < t.utcDay.ticks() + 2 * kTicksPerDay; u += step) {
            const DateTime now = localFromUtcTicks(u);
            ASSERT_EQ(now.kind(), DateTimeKind::Local);
            const int64_t bin = now.toBinary();
            ASSERT_LT(bin, 0);
            ASSERT_EQ(low62(bin), u) << t.zone << " " << now.toString();
            const DateTime back = DateTime::fromBinary(bin);
            ASSERT_EQ(back.ticks(), now.ticks()) << t.zone << " " << now.toString();
            ASSERT_EQ(back.kind(), DateTimeKind::Local);
            // Needs its own check, since equal ticks do not show which pass of a repeated hour was
            // meant.
            ASSERT_EQ(back.ambiguousDst(), now.ambiguousDst());
            ASSERT_EQ(back.toUniversal().ticks(), u);
            // Through the stored text as well.
            const auto read = readStamp(writeStamp(now));
            ASSERT_TRUE(read.has_value());
            ASSERT_EQ(read->ticks(), now.ticks());
        }
    }
}

// Every wall-clock time that exists comes back unchanged.
TEST_F(TzTest, RoundTripOfWallTimes) {
    for (const Transition& t : kTransitions) {
        zone(t.zone);
        for (int64_t l = t.utcDay.ticks() - kTicksPerDay; l < t.utcDay.ticks() + 2 * kTicksPerDay;
             l += 5 * kTicksPerMinute) {
            // Built without the flag, so a time in a repeated hour means the second pass, on
            // standard time.
            const DateTime wall(l, DateTimeKind::Local);
            const DateTime back = DateTime::fromBinary(wall.toBinary());
            // A wall time that exists is one some instant maps to.
            const DateTime viaUtc = wall.toUniversal().toLocal();
            if (viaUtc.ticks() != l) continue;  // inside a gap (tested below)
            ASSERT_EQ(back.ticks(), l) << t.zone << " " << wall.toString();
        }
    }
}

// A skipped time is converted as if the clocks had not moved yet. In Berlin 02:30 minus 1 hour is
// 01:30 UTC, which by then shows as 03:30, so a stamp moves such a time one hour forward.
TEST_F(TzTest, WallTimeInAGapUsesTheStandardOffset) {
    zone("Europe/Berlin");
    const DateTime gap = *DateTime::parseLocal("2024-03-31 02:30:00");
    EXPECT_EQ(gap.toUniversal().ticks(), DateTime::utc(2024, 3, 31, 1, 30, 0).ticks());
    EXPECT_EQ(DateTime::fromBinary(gap.toBinary()).toString(), "2024-03-31 03:30:00");

    zone("America/New_York");
    const DateTime nyGap = DateTime::local(2024, 3, 10, 2, 30, 0);
    // Standard time in New York is 5 hours behind UTC, so 02:30 becomes 07:30.
    EXPECT_EQ(nyGap.toUniversal().ticks(), DateTime::utc(2024, 3, 10, 7, 30, 0).ticks());
    EXPECT_EQ(DateTime::fromBinary(nyGap.toBinary()).toString(), "2024-03-10 03:30:00");
}

TEST_F(TzTest, RepeatedHour) {
    zone("Europe/Berlin");
    // Parsed or built wall times carry no flag: standard time (CET, +1).
    const DateTime wall = *DateTime::parseLocal("2024-10-27 02:30:00");
    EXPECT_FALSE(wall.ambiguousDst());
    EXPECT_EQ(wall.toUniversal().ticks(), DateTime::utc(2024, 10, 27, 1, 30, 0).ticks());
    // The first pass (CEST) is flagged and converts back with +2.
    const DateTime first = localOfUtc(2024, 10, 27, 0, 30);
    const DateTime second = localOfUtc(2024, 10, 27, 1, 30);
    EXPECT_EQ(first.toString(), "2024-10-27 02:30:00");
    EXPECT_EQ(second.toString(), "2024-10-27 02:30:00");
    EXPECT_TRUE(first.ambiguousDst());
    EXPECT_FALSE(second.ambiguousDst());
    EXPECT_EQ(first, second);  // equal as .NET compares ticks only
    // The flag alone separates these two: the wall-clock ticks are equal, but the stamps lie one
    // hour apart.
    EXPECT_EQ(low62(first.toBinary()), DateTime::utc(2024, 10, 27, 0, 30, 0).ticks());
    EXPECT_EQ(low62(second.toBinary()), DateTime::utc(2024, 10, 27, 1, 30, 0).ticks());
    // The stamp has no bit for the flag. Reading works it out again from the UTC instant.
    EXPECT_TRUE(DateTime::fromBinary(first.toBinary()).ambiguousDst());
    // Outside the repeated hour the flag is never set.
    EXPECT_FALSE(localOfUtc(2024, 10, 26, 23, 30).ambiguousDst());
    // These two instants show as 01:30 and 03:30, just before and just after the repeated hour.
    EXPECT_FALSE(localOfUtc(2024, 10, 27, 2, 30).ambiguousDst());

    zone("America/New_York");
    // Without the flag 01:30 is standard time, 5 hours behind UTC. The first pass, checked below,
    // is 05:30 UTC.
    EXPECT_EQ(DateTime::local(2024, 11, 3, 1, 30, 0).toUniversal().ticks(),
              DateTime::utc(2024, 11, 3, 6, 30, 0).ticks());
    EXPECT_TRUE(localOfUtc(2024, 11, 3, 5, 30).ambiguousDst());
}

// ---- elapsed time ---------------------------------------------------------------------------

TEST_F(TzTest, StampsAcrossSpringForward) {
    zone("Europe/Berlin");
    const std::string before = writeStamp(DateTime::local(2024, 3, 31, 1, 30, 0));  // CET
    const std::string after = writeStamp(DateTime::local(2024, 3, 31, 3, 30, 0));   // CEST
    const DateTime a = *readStamp(before);
    const DateTime b = *readStamp(after);
    // Real elapsed time: one hour, in the stored UTC ticks and after toUniversal.
    EXPECT_EQ(low62(*parseStamp(after)) - low62(*parseStamp(before)), kTicksPerHour);
    EXPECT_EQ((b.toUniversal() - a.toUniversal()).ticks, kTicksPerHour);
    // Local minus local is the wall-clock difference, as in .NET (what the daily rewards' "local now minus
    // that local time" gives).
    EXPECT_EQ((b - a).ticks, 2 * kTicksPerHour);
}

TEST_F(TzTest, StampsAcrossFallBack) {
    zone("Europe/Berlin");
    const DateTime a = *readStamp(writeStamp(localOfUtc(2024, 10, 27, 0, 0)));  // 02:00 CEST
    const DateTime b = *readStamp(writeStamp(localOfUtc(2024, 10, 27, 2, 0)));  // 03:00 CET
    // From 00:00 to 02:00 UTC two hours pass, but the wall clock goes from 02:00 to 03:00 and
    // shows one. Code that needs real elapsed time has to convert to UTC first.
    EXPECT_EQ((b.toUniversal() - a.toUniversal()).ticks, 2 * kTicksPerHour);
    EXPECT_EQ((b - a).ticks, kTicksPerHour);
    // Both passes of the repeated hour: real difference one hour, wall-clock difference zero.
    const DateTime p1 = *readStamp(writeStamp(localOfUtc(2024, 10, 27, 0, 15)));
    const DateTime p2 = *readStamp(writeStamp(localOfUtc(2024, 10, 27, 1, 15)));
    EXPECT_EQ((p2.toUniversal() - p1.toUniversal()).ticks, kTicksPerHour);
    EXPECT_EQ((p2 - p1).ticks, 0);
}

// A stamp keeps the instant and not the wall-clock time: 12:00 in Berlin is 10:00 UTC, which reads
// as 06:00 in New York. The zone has to change before the read, because that is where the
// conversion takes place.
TEST_F(TzTest, StampReadInAnotherZoneIsTheSameInstant) {
    zone("Europe/Berlin");
    const DateTime written = DateTime::local(2024, 6, 1, 12, 0, 0);
    const std::string text = writeStamp(written);
    zone("America/New_York");
    const DateTime read = *readStamp(text);
    EXPECT_EQ(read.toString(), "2024-06-01 06:00:00");
    EXPECT_EQ(read.toUniversal().ticks(), DateTime::utc(2024, 6, 1, 10, 0, 0).ticks());
}

TEST(TimeSpan, ElapsedMinutesAsThePanelsUseThem) {
    const DateTime old = DateTime::local(2024, 5, 1, 10, 0, 0);
    // The cast cuts toward zero, so 29:59 is still 29 minutes, and half a minute in the past gives
    // 0 just as half a minute ahead would.
    auto minutes = [&](DateTime now) { return static_cast<int>((now - old).totalMinutes()); };
    EXPECT_EQ(minutes(old.addMinutes(12)), 12);
    EXPECT_EQ(minutes(old.addSeconds(29 * 60 + 59)), 29);
    EXPECT_EQ(minutes(old.addMinutes(30)), 30);
    EXPECT_EQ(minutes(old.addMinutes(60)), 60);
    EXPECT_EQ(minutes(old.addSeconds(-90)), -1);  // truncated toward zero: label 31
    EXPECT_EQ(minutes(old.addSeconds(-30)), 0);
    // 47 hours 59 minutes is one whole day; a day counts once its full 24 hours are over.
    const TimeSpan d = old.addHours(47).addMinutes(59) - old;
    EXPECT_EQ(static_cast<int>(d.totalDays()), 1);
    EXPECT_EQ(d.days(), 1);
    EXPECT_EQ(static_cast<int>((old.addDays(1) - old).totalDays()), 1);
    EXPECT_EQ(static_cast<int>((old.addHours(23.99) - old).totalDays()), 0);
    EXPECT_EQ(static_cast<int>((old.addHours(-25) - old).totalDays()), -1);
}

TEST(TimeSpan, ComponentsAndTotals) {
    // 26 hours 30 minutes 7.25 seconds, which splits into 1 day, 2 hours, 30 minutes, 7 seconds
    // and 250 milliseconds. The totals express the whole span in one unit instead.
    const TimeSpan s = TimeSpan::fromHours(26.5) + TimeSpan::fromSeconds(7.25);
    EXPECT_EQ(s.days(), 1);
    EXPECT_EQ(s.hours(), 2);
    EXPECT_EQ(s.minutes(), 30);
    EXPECT_EQ(s.seconds(), 7);
    EXPECT_EQ(s.milliseconds(), 250);
    EXPECT_DOUBLE_EQ(s.totalHours(), 26.5 + 7.25 / 3600);
    // In a negative span each part carries the sign: -90 minutes is -1 hour and -30 minutes.
    const TimeSpan neg = -TimeSpan::fromMinutes(90);
    EXPECT_EQ(neg.hours(), -1);
    EXPECT_EQ(neg.minutes(), -30);
    EXPECT_DOUBLE_EQ(neg.totalMinutes(), -90);
    EXPECT_DOUBLE_EQ(neg.totalSeconds(), -5400);
    EXPECT_EQ(neg.duration().ticks, 90 * kTicksPerMinute);
    EXPECT_EQ(TimeSpan::fromSeconds(0.0004).ticks, 0);  // rounded to milliseconds
    // Half a millisecond rounds up to a whole one, so a span made from seconds is never finer than
    // that.
    EXPECT_EQ(TimeSpan::fromSeconds(0.0005).ticks, kTicksPerMillisecond);
    EXPECT_LT(TimeSpan::fromMinutes(1), TimeSpan::fromSeconds(61));
    // A span too large for the tick count throws and does not wrap around.
    EXPECT_THROW(TimeSpan::fromDays(1e300), std::overflow_error);
}

// ---- stored text -----------------------------------------------------------------------------

TEST(Stamp, ParseLikeLongParse) {
    EXPECT_EQ(parseStamp("-8587416012345678901"), -8587416012345678901);
    EXPECT_EQ(parseStamp("0"), 0);
    EXPECT_EQ(parseStamp("+17"), 17);
    EXPECT_EQ(parseStamp("  -42\t"), -42);
    // The length is passed in because the text contains NUL characters, which would end a plain C
    // string. They are accepted at the end.
    EXPECT_EQ(parseStamp(std::string_view("5 \0\0", 4)), 5);
    EXPECT_EQ(parseStamp("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseStamp("-9223372036854775808"), INT64_MIN);
    // The last three are numbers that do not fit in 64 bits; the first of them is one above the
    // largest value. They give no result and are not cut to the limit.
    for (const char* bad : {"", " ", "-", "+", "abc", "12x", "1 2", "--1", "1.0", "0x10", "9223372036854775808",
                            "-9223372036854775809", "99999999999999999999"}) {
        EXPECT_FALSE(parseStamp(bad).has_value()) << '"' << bad << '"';
    }
    // Once a NUL appears, nothing but further NULs may follow, so the space makes this invalid.
    EXPECT_FALSE(parseStamp(std::string_view("5\0 ", 3)).has_value());
    // The smallest value has no positive counterpart, so formatting it by negating first would
    // overflow.
    EXPECT_EQ(formatStamp(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(formatStamp(-5), "-5");
}

// Callers get one answer, no date, whether the text is not a number or the number is no valid
// date.
TEST(Stamp, BadStoredTextGivesNoDate) {
    EXPECT_FALSE(readStamp("").has_value());
    EXPECT_FALSE(readStamp("yesterday").has_value());
    EXPECT_FALSE(readStamp("-").has_value());
    // Not local-marked, ticks past 9999-12-31: .NET throws ArgumentException.
    EXPECT_FALSE(readStamp("4611686018427387903").has_value());
    EXPECT_FALSE(DateTime::tryFromBinary(DateTime::kMaxTicks + 1).has_value());
    // The same input throws here, so fromBinary suits values already known to be good and
    // tryFromBinary suits stored ones.
    EXPECT_THROW(DateTime::fromBinary(DateTime::kMaxTicks + 1), std::invalid_argument);
    // A stored 0 is a real date, the first day with unspecified kind, and is not treated as
    // missing.
    EXPECT_EQ(readStamp("0")->ticks(), 0);
    EXPECT_EQ(readStamp("0")->kind(), DateTimeKind::Unspecified);
}

TEST_F(TzTest, OutOfRangeAdjustments) {
    // Just the sign bit: the local mark with a tick count of 0.
    const int64_t mark = INT64_MIN;
    zone("Etc/GMT-1");  // UTC+1, no DST
    // 00:30 on the first day is 23:30 UTC the day before: stored just below 2^62.
    const DateTime early = DateTime::local(1, 1, 1, 0, 30, 0);
    const int64_t earlyBin = early.toBinary();
    // The count would be 30 minutes below zero, so it wraps around within the 62 bits. Reading
    // recognises this and gets the original ticks back.
    EXPECT_EQ(low62(earlyBin), (int64_t{1} << 62) - 30 * kTicksPerMinute);
    EXPECT_EQ(DateTime::fromBinary(earlyBin).ticks(), early.ticks());
    // A UTC tick count that ends past the last day cannot be read.
    EXPECT_FALSE(DateTime::tryFromBinary(mark | (DateTime::kMaxTicks - 10 * kTicksPerMinute)).has_value());

    zone("Etc/GMT+1");  // UTC-1
    const DateTime late = DateTime::local(9999, 12, 31, 23, 30, 0);
    const int64_t lateBin = late.toBinary();
    // 23:30 plus one hour is 00:30 on a day that does not exist, yet the stamp keeps the value so
    // that reading can undo it.
    EXPECT_GT(low62(lateBin), DateTime::kMaxTicks);  // stored just past the end
    EXPECT_EQ(DateTime::fromBinary(lateBin).ticks(), late.ticks());
    // Tick 0 in UTC-1 is before the first day: .NET wraps it by one day.
    EXPECT_EQ(DateTime::fromBinary(mark).toString(), "0001-01-01 23:00:00");
    // Conversions clamp.
    EXPECT_EQ(late.toUniversal().ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(DateTime(0, DateTimeKind::Utc).toLocal().ticks(), 0);
}

// ---- calendar ---------------------------------------------------------------------------------

TEST(DateTime, Components) {
    const DateTime t = DateTime::make(2024, 2, 29, 13, 45, 7, 250, DateTimeKind::Local);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 13);
    EXPECT_EQ(t.minute(), 45);
    EXPECT_EQ(t.second(), 7);
    EXPECT_EQ(t.millisecond(), 250);
    // 31 days of January plus 29.
    EXPECT_EQ(t.dayOfYear(), 60);
    EXPECT_EQ(t.dayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(t.date().toString(), "2024-02-29 00:00:00");
    EXPECT_EQ(t.date().kind(), DateTimeKind::Local);
    EXPECT_EQ(t.timeOfDay().hours(), 13);
    EXPECT_EQ(t.toString(), "2024-02-29 13:45:07");
    EXPECT_EQ(DateTime::local(2023, 12, 31).dayOfYear(), 365);
    EXPECT_EQ(DateTime::local(2024, 12, 31).dayOfYear(), 366);
    // One more than the same day in 1900, since 2024 has a 29 February.
    EXPECT_EQ(DateTime::local(2024, 3, 1).dayOfYear(), 61);
    EXPECT_EQ(DateTime::minValue().dayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime::maxValue().toString(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime::minValue().toString(), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTime::local(1900, 3, 1).dayOfYear(), 60);  // 1900 is not a leap year
    EXPECT_EQ(DateTime::local(2000, 12, 31).dayOfYear(), 366);
}

TEST(DateTime, CalendarMatchesDayCounting) {
    // Walk day by day from 1600 to 2401 and check the components against a simple counter.
    DateTime d = DateTime::local(1600, 1, 1);
    int y = 1600, m = 1, day = 1, doy = 1;
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The range holds leap centuries (1600, 2000, 2400) as well as ordinary ones such as 1700 and
    // 2100, so each branch of the leap year rule is used. The expected date comes from plain
    // counting and shares no code with DateTime.
    while (y < 2401) {
        ASSERT_EQ(d.year(), y);
        ASSERT_EQ(d.month(), m);
        ASSERT_EQ(d.day(), day);
        ASSERT_EQ(d.dayOfYear(), doy);
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const int len = m == 2 && leap ? 29 : lengths[m - 1];
        d = d.addDays(1);
        ++doy;
        // Month and year roll over here, and the day of the year starts again at 1 only with a new
        // year.
        if (++day > len) {
            day = 1;
            if (++m > 12) {
                m = 1;
                ++y;
                doy = 1;
            }
        }
    }
}

TEST(DateTime, ParseLocal) {
    const auto t = DateTime::parseLocal("2024-06-01 07:08:09");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind(), DateTimeKind::Local);
    EXPECT_EQ(t->toString(), "2024-06-01 07:08:09");
    EXPECT_EQ(*t, DateTime::local(2024, 6, 1, 7, 8, 9));
    // The format is strict: two digits for month and day, a space between date and time, no sign
    // and nothing after the seconds. Values have to exist as well, so 29 February 2023, hour 24,
    // month 13 and year 0 are refused.
    for (const char* bad : {"", "2024-06-01", "2024-6-01 07:08:09", "2024-06-01T07:08:09", "2023-02-29 00:00:00",
                            "2024-06-01 24:00:00", "2024-06-01 23:60:00", "0000-01-01 00:00:00",
                            "2024-13-01 00:00:00", "2024-06-01 07:08:09 ", "+024-06-01 07:08:09"}) {
        EXPECT_FALSE(DateTime::parseLocal(bad).has_value()) << bad;
    }
    // Building a date from bad numbers throws, whereas parsing bad text returns an empty result.
    EXPECT_THROW(DateTime::local(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTime, ArithmeticAndComparison) {
    const DateTime t = DateTime::local(2024, 1, 31, 12, 0, 0);
    // Noon on 31 January plus 36 hours is midnight on 2 February.
    EXPECT_EQ(t.addDays(1.5).toString(), "2024-02-02 00:00:00");
    EXPECT_EQ(t.addHours(-12).toString(), "2024-01-31 00:00:00");
    EXPECT_EQ(t.addMinutes(90).toString(), "2024-01-31 13:30:00");
    // 59.9996 seconds becomes 60.000, so the millisecond part is 0 and not 999.
    EXPECT_EQ(t.addSeconds(59.9996).millisecond(), 0);  // rounds to whole milliseconds
    EXPECT_EQ(t.addSeconds(0.0004).ticks(), t.ticks());
    EXPECT_EQ(t.addSeconds(0.0005).ticks(), t.ticks() + kTicksPerMillisecond);
    EXPECT_EQ(t.addDays(1).kind(), DateTimeKind::Local);
    EXPECT_EQ((t + TimeSpan::fromHours(1)) - t, TimeSpan::fromHours(1));
    EXPECT_EQ((t - TimeSpan::fromHours(1)).hour(), 11);
    DateTime u = t;
    u += TimeSpan::fromMinutes(5);
    EXPECT_EQ(u.minute(), 5);
    EXPECT_LT(t, u);
    EXPECT_GT(u, t);
    EXPECT_NE(t, u);
    // Kinds are not compared, as in .NET.
    EXPECT_EQ(DateTime(t.ticks(), DateTimeKind::Utc), t);
    // Arithmetic that leaves the calendar throws; it does not stop at the ends as the zone
    // conversions do.
    EXPECT_THROW(DateTime::maxValue().addTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::minValue().addSeconds(-1), std::out_of_range);
    EXPECT_THROW(t.addDays(1e10), std::out_of_range);
}

TEST_F(TzTest, UnknownZoneIsReported) {
    // Has to exist before setTimeZone is called, or the message would be logged without being
    // captured.
    LogCapture capture;
    EXPECT_FALSE(setTimeZone("Nowhere/Nothing"));
    EXPECT_TRUE(capture.contains("Nowhere/Nothing"));
    EXPECT_TRUE(setTimeZone("UTC"));
    EXPECT_EQ(timeZone(), "UTC");
    EXPECT_EQ(utcOffsetAtUtc(kY2000Utc), 0);
    // A rule in POSIX form instead of a zone name. Its sign counts westward, so CET-1 means one
    // hour ahead of UTC, and summer time runs from the last Sunday in March to the last Sunday in
    // October. July is therefore at +2.
    EXPECT_TRUE(setTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"));
    EXPECT_EQ(utcOffsetAtUtc(DateTime::utc(2024, 7, 1).ticks()), 2 * kTicksPerHour);
}

TEST(DateTime, SystemNowIsLocal) {
    const DateTime utc = systemUtcNow();
    const DateTime local = systemLocalNow();
    EXPECT_EQ(utc.kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.kind(), DateTimeKind::Local);
    EXPECT_GE(utc.year(), 2024);
    // The two readings are taken separately, so they may differ slightly; a wrong zone offset
    // would show as a gap of many minutes.
    EXPECT_LT((local.toUniversal() - utc).duration().totalSeconds(), 5);
}

}  // namespace
}  // namespace sd

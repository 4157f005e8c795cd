#pragma once
// Date and time with the semantics of .NET's System.DateTime / System.TimeSpan, which the game's
// saved time stamps depend on (the hourly and daily rewards, the free-coins cool-down).
//
// A DateTime is a tick count (100 ns since 0001-01-01 00:00) plus a kind. For the Local kind the
// ticks are the local wall-clock time; an extra flag marks a wall time in a repeated (fall-back)
// hour that belongs to the first, daylight-saving pass, exactly as .NET's LocalAmbiguousDst kind.
//
// As in .NET:
// - comparisons and subtraction use the ticks only and ignore the kind, so the difference of two
//   local times is a wall-clock difference (across a DST change it is off by the DST delta; use
//   toUniversal() on both sides for the real elapsed time);
// - toBinary() of a Local value stores the UTC instant with the top two bits 10 (a negative
//   number); fromBinary() turns it back into local time with the offset in force at that instant;
// - a local wall time inside a DST gap converts with the standard offset (02:30 in a gap where
//   02:00 jumps to 03:00 is read as 03:30), a wall time in a repeated hour converts with the
//   standard offset unless it carries the daylight-pass flag.
// The local time zone is the process's (TZ environment variable / tzset); tests switch it with
// setTimeZone.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sd {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 600'000'000;
inline constexpr int64_t kTicksPerHour = 36'000'000'000;
inline constexpr int64_t kTicksPerDay = 864'000'000'000;

// A signed duration in ticks, like System.TimeSpan.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr TimeSpan fromTicks(int64_t t) { return TimeSpan{t}; }
    // As .NET Framework / Mono (Unity): the value is rounded to the nearest millisecond.
    // Throw std::overflow_error when the result does not fit (OverflowException in .NET).
    static TimeSpan fromDays(double value);
    static TimeSpan fromHours(double value);
    static TimeSpan fromMinutes(double value);
    static TimeSpan fromSeconds(double value);
    static TimeSpan fromMilliseconds(double value);

    // Fractional totals: ticks divided by the unit, as a double.
    double totalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    double totalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double totalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double totalMilliseconds() const;

    // Components, each truncated toward zero and carrying the sign of the span
    // (-90 minutes: hours() -1, minutes() -30).
    int days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int hours() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
    int minutes() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
    int seconds() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }
    int milliseconds() const { return static_cast<int>((ticks / kTicksPerMillisecond) % 1000); }

    TimeSpan duration() const { return TimeSpan{ticks < 0 ? -ticks : ticks}; }
    TimeSpan operator-() const { return TimeSpan{-ticks}; }
    TimeSpan operator+(TimeSpan o) const { return TimeSpan{ticks + o.ticks}; }
    TimeSpan operator-(TimeSpan o) const { return TimeSpan{ticks - o.ticks}; }
    TimeSpan& operator+=(TimeSpan o) { ticks += o.ticks; return *this; }
    TimeSpan& operator-=(TimeSpan o) { ticks -= o.ticks; return *this; }
    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t kMinTicks = 0;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // DateTime.MinValue (Unspecified).
    constexpr DateTime() = default;
    // Throws std::out_of_range when ticks are outside [kMinTicks, kMaxTicks].
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime minValue() { return DateTime(); }
    static DateTime maxValue() { return DateTime(kMaxTicks); }

    // From components (year 1-9999, month 1-12, ...). Throw std::out_of_range when invalid.
    static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime make(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         DateTimeKind kind);
    static bool isValid(int year, int month, int day, int hour, int minute, int second);

    // "YYYY-MM-DD HH:MM:SS" exactly (zero-padded), as a Local value; nullopt when malformed or
    // not a valid date.
    static std::optional<DateTime> parseLocal(std::string_view text);

    // The 64-bit serialized form (DateTime.ToBinary). Local: UTC ticks (negative ones wrapped by
    // adding 2^62) with bit 63 set. Utc / Unspecified: ticks with the kind in bits 62-63.
    int64_t toBinary() const;
    // DateTime.FromBinary. Throws std::invalid_argument when the data decodes to a time outside
    // the DateTime range (.NET throws ArgumentException there).
    static DateTime fromBinary(int64_t data);
    // The same without throwing: nullopt where fromBinary throws.
    static std::optional<DateTime> tryFromBinary(int64_t data);

    // ToUniversalTime / ToLocalTime. Unspecified counts as local for toUniversal and as UTC for
    // toLocal, as in .NET. Results outside the range are clamped to MinValue / MaxValue.
    DateTime toUniversal() const;
    DateTime toLocal() const;

    int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    // True for a local time in a repeated hour that belongs to its daylight-saving pass
    // (.NET IsAmbiguousDaylightSavingTime on the value's own flag).
    bool ambiguousDst() const { return ambiguousDst_; }

    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    DayOfWeek dayOfWeek() const;
    int hour() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
    int minute() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
    int second() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
    int millisecond() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }
    // Midnight of the same day, same kind (DateTime.Date).
    DateTime date() const;
    TimeSpan timeOfDay() const { return TimeSpan{ticks_ % kTicksPerDay}; }

    // Arithmetic keeps the kind (and flag), as .NET. Throws std::out_of_range when the result is
    // outside the range. The double overloads round to the nearest millisecond like .NET
    // Framework / Mono.
    DateTime addTicks(int64_t value) const;
    DateTime add(TimeSpan value) const { return addTicks(value.ticks); }
    DateTime addDays(double value) const;
    DateTime addHours(double value) const;
    DateTime addMinutes(double value) const;
    DateTime addSeconds(double value) const;
    DateTime addMilliseconds(double value) const;

    DateTime operator+(TimeSpan value) const { return addTicks(value.ticks); }
    DateTime operator-(TimeSpan value) const { return addTicks(-value.ticks); }
    DateTime& operator+=(TimeSpan value) { return *this = addTicks(value.ticks); }
    DateTime& operator-=(TimeSpan value) { return *this = addTicks(-value.ticks); }
    // Difference of the tick counts; the kinds are not looked at (as .NET).
    TimeSpan operator-(const DateTime& other) const { return TimeSpan{ticks_ - other.ticks_}; }

    // Compare the tick counts only (as .NET: a Local and a Utc value with equal ticks are equal).
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }

    // "YYYY-MM-DD HH:MM:SS" (fraction of the second dropped).
    std::string toString() const;

private:
    DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousDst, bool /*unchecked*/)
        : ticks_(ticks), kind_(kind), ambiguousDst_(ambiguousDst) {}
    DateTime addMillis(double value, double scale) const;
    friend DateTime localFromUtcTicks(int64_t utcTicks);

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    bool ambiguousDst_ = false;
};

// The current time from the system clock (DateTime.UtcNow / DateTime.Now). Game code should ask
// the engine's Clock instead, so tests and headless runs can fix the time.
DateTime systemUtcNow();
DateTime systemLocalNow();
// The local time (with its repeated-hour flag) of a UTC instant, clamped to the range as
// DateTime.Now does.
DateTime localFromUtcTicks(int64_t utcTicks);

// long.Parse of stored stamp text: optional white space around an optional sign and decimal
// digits (trailing NUL characters allowed, as .NET). nullopt where .NET throws (empty,
// malformed, out of the 64-bit range).
std::optional<int64_t> parseStamp(std::string_view text);
// long.ToString(): the decimal text.
std::string formatStamp(int64_t value);
// The whole read of a stored time stamp: parse, then FromBinary. nullopt when either step would
// throw in .NET; the caller chooses the fallback. The empty string ("never set") is nullopt too:
// check for it first where it means something else.
std::optional<DateTime> readStamp(std::string_view text);
// The stamp text of a date-time: formatStamp(value.toBinary()).
std::string writeStamp(const DateTime& value);

// Sets the process's local time zone (TZ, then tzset), e.g. "Europe/Berlin", "UTC". Returns
// false (and logs a warning) when no zone file of that name exists; the C library then falls
// back to UTC. An empty name restores the system default (TZ unset). Not thread-safe: call it
// while no other thread converts times.
bool setTimeZone(std::string_view tzName);
// The TZ value in effect ("" when unset, i.e. the system default).
std::string timeZone();
// Offset of local time from UTC, in ticks, at a UTC instant.
int64_t utcOffsetAtUtc(int64_t utcTicks);

}  // namespace sd

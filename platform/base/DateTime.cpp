/*
 * Converts between tick counts, calendar fields, local and UTC time, the 64-bit binary form and
 * its decimal text. Calendar work rests on a pair of day-number functions. Zone offsets come from
 * localtime_r, which only answers for UTC instants, so the offset of a wall time is found by
 * probing instants around it. Reading a stamp goes from text to integer to DateTime, and writing
 * takes the same path backwards. The zone is state of the whole process: setTimeZone() changes
 * later conversions but not the ticks a DateTime already holds.
 */
#include "platform/base/DateTime.h"

#include "platform/base/Log.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace sd {
namespace {

constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
// 2^62, one more than the tick mask can hold. Adding it folds a negative UTC tick count into the
// lower 62 bits, and subtracting it when reading restores the sign.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01
constexpr int64_t kMaxMillis = 315'537'897'600'000ll;  // DaysTo10000 * MillisPerDay

// Rounds down where C++ division truncates toward zero, so instants before 1970 land in the right
// second: -1 tick divided by 10,000,000 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day at its very end; January and
    // February therefore belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days, and the last constant moves the origin from 0000-03-01
    // to 1970-01-01. For 2000-03-01 the era is 5 and doe is 0, giving 730485 - 719468 = 11017.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days so that dividing by 365 gives a year from 0 to 399.
    // The last term matters only on day 146096, the leap day that closes the era, which would
    // otherwise come out as year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // mp counts months from March, so January and February are moved on to the next calendar year.
    return Civil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[static_cast<size_t>(m - 1)];
}

// Truncating division is enough here, because the ticks of a DateTime are not negative.
Civil civilOfTicks(int64_t ticks) { return civilFromDays(ticks / kTicksPerDay - kDaysTo1970); }

// ---- time zone -------------------------------------------------------------------------------

struct Offset {
    int64_t seconds = 0;
    bool dst = false;
};

// Offset of local time at a UTC instant (seconds since the Unix epoch), from the C library.
Offset offsetAtUtcSeconds(int64_t utcSeconds) {
    const time_t t = static_cast<time_t>(utcSeconds);
    std::tm tm{};
    // A failed conversion gives offset 0 without daylight time, so the instant is treated as UTC.
    if (localtime_r(&t, &tm) == nullptr) return Offset{};
    return Offset{static_cast<int64_t>(tm.tm_gmtoff), tm.tm_isdst > 0};
}

int64_t utcSecondsOfTicks(int64_t utcTicks) { return floorDiv(utcTicks - DateTime::kUnixEpochTicks, kTicksPerSecond); }

Offset offsetAtUtcTicks(int64_t utcTicks) { return offsetAtUtcSeconds(utcSecondsOfTicks(utcTicks)); }

// Offset to subtract from a local wall time (ticks) to get UTC, as .NET resolves it for the
// local zone: the one offset that maps to it; in a repeated hour the standard-time offset, or
// the daylight-time one when `dstPass` (.NET's LocalAmbiguousDst); in a gap the standard-time
// offset in force around it. Where both sides have the same daylight flag (a change of the
// zone's base offset), a repeated stretch resolves to the earlier offset and a gap to the later.
int64_t localOffsetSeconds(int64_t localTicks, bool dstPass) {
    const int64_t local = utcSecondsOfTicks(localTicks);  // the wall time's seconds "as if UTC"
    // Read as UTC, the wall time misses the true instant by the zone's offset, which is less than
    // a day. Samples one day to either side therefore lie before and after a change close to the
    // wall time.
    const Offset before = offsetAtUtcSeconds(local - 86400);
    const Offset after = offsetAtUtcSeconds(local + 86400);
    const Offset middle = offsetAtUtcSeconds(local);

    // Offsets o for which local - o is an instant whose offset is o: sorted by instant.
    std::array<Offset, 3> valid{};
    size_t count = 0;
    // Take 02:30 when +2 daylight time falls back to +1 at 01:00 UTC: the offsets lead to 00:30
    // and 01:30 UTC, both consistent, so both are kept. In a gap from +1 to +2 at 01:00 UTC, +1
    // leads to 01:30, already at +2, and +2 leads to 00:30, still at +1, so none is kept.
    for (const Offset& candidate : {before, middle, after}) {
        const Offset at = offsetAtUtcSeconds(local - candidate.seconds);
        if (at.seconds != candidate.seconds) continue;
        bool seen = false;
        // The samples usually agree, and the same offset counted twice would make an ordinary time
        // look ambiguous.
        for (size_t i = 0; i < count; ++i) seen = seen || valid[i].seconds == at.seconds;
        if (!seen) valid[count++] = at;
    }
    if (count == 1) return valid[0].seconds;
    if (count >= 2) {
        // The earliest instant has the largest offset.
        Offset first = valid[0], last = valid[0];
        for (size_t i = 1; i < count; ++i) {
            if (valid[i].seconds > first.seconds) first = valid[i];
            if (valid[i].seconds < last.seconds) last = valid[i];
        }
        // These defaults stand when both daylight flags are equal: the larger offset without
        // dstPass, the smaller one with it.
        Offset standard = first, daylight = last;
        if (first.dst != last.dst) {
            standard = first.dst ? last : first;
            daylight = first.dst ? first : last;
        }
        return dstPass ? daylight.seconds : standard.seconds;
    }
    // In a gap.
    if (!before.dst && after.dst) return before.seconds;
    return after.seconds;
}

int64_t localOffsetTicks(int64_t localTicks, bool dstPass) {
    return localOffsetSeconds(localTicks, dstPass) * kTicksPerSecond;
}

// Whether a local wall time reached from a UTC instant with `offsetTicks` needs the
// daylight-pass flag to convert back to the same instant.
bool needsDstPassFlag(int64_t localTicks, int64_t offsetTicks) {
    // The unflagged reading is tried first, so a time that converts back without help never gets
    // the flag.
    if (localOffsetTicks(localTicks, false) == offsetTicks) return false;
    return localOffsetTicks(localTicks, true) == offsetTicks;
}

// ---- parsing helpers --------------------------------------------------------------------------

bool isDotNetWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads exactly n digits and does not check the length, so the caller must ensure that pos + n
// lies within the text. Signs and blanks are refused; on failure `out` may hold a partial number.
bool readDigits(std::string_view text, size_t pos, size_t n, int& out) {
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

// ---- TimeSpan ---------------------------------------------------------------------------------

namespace {
TimeSpan interval(double value, double scale) {
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan: value is NaN");
    // Adding half a millisecond away from zero and truncating later rounds to the nearest one:
    // 1.0006 s becomes 1001.1 and then 1001, while 1.0004 s becomes 1000.9 and then 1000.
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    constexpr double kMax = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
    constexpr double kMin = static_cast<double>(INT64_MIN / kTicksPerMillisecond);
    // Tested before the cast, since converting a double that does not fit an integer is undefined.
    // Infinities end here too.
    if (millis > kMax || millis < kMin) throw std::overflow_error("TimeSpan: too long");
    return TimeSpan{static_cast<int64_t>(millis) * kTicksPerMillisecond};
}
}  // namespace

TimeSpan TimeSpan::fromDays(double value) { return interval(value, 86'400'000.0); }
TimeSpan TimeSpan::fromHours(double value) { return interval(value, 3'600'000.0); }
TimeSpan TimeSpan::fromMinutes(double value) { return interval(value, 60'000.0); }
TimeSpan TimeSpan::fromSeconds(double value) { return interval(value, 1'000.0); }
TimeSpan TimeSpan::fromMilliseconds(double value) { return interval(value, 1.0); }

double TimeSpan::totalMilliseconds() const {
    const double t = static_cast<double>(ticks) / kTicksPerMillisecond;
    // The limits are whole milliseconds, so the extreme spans lose their fraction: INT64_MAX ticks
    // give exactly 922337203685477.
    constexpr double kMax = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
    constexpr double kMin = static_cast<double>(INT64_MIN / kTicksPerMillisecond);
    return t > kMax ? kMax : (t < kMin ? kMin : t);
}

// ---- DateTime ---------------------------------------------------------------------------------

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    // The private constructor skips this test and relies on its callers having established the
    // range.
    if (ticks < kMinTicks || ticks > kMaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

// The month is checked before the day because daysInMonth() uses it as a table index. Second 60 is
// refused, so a leap second cannot be represented.
bool DateTime::isValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

DateTime DateTime::make(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        DateTimeKind kind) {
    if (!isValid(year, month, day, hour, minute, second) || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("DateTime: invalid date or time components");
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    // The tick constants are 64-bit, which widens the int components before they are multiplied.
    const int64_t ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                          second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second) {
    return make(year, month, day, hour, minute, second, 0, DateTimeKind::Local);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second) {
    return make(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::parseLocal(std::string_view text) {
    // The length is tested first, which makes the fixed positions used here and by readDigits()
    // valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!readDigits(text, 0, 4, y) || !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d) ||
        !readDigits(text, 11, 2, h) || !readDigits(text, 14, 2, mi) || !readDigits(text, 17, 2, s))
        return std::nullopt;
    if (!isValid(y, mo, d, h, mi, s)) return std::nullopt;
    return local(y, mo, d, h, mi, s);
}

int64_t DateTime::toBinary() const {
    if (kind_ == DateTimeKind::Local) {
        int64_t stored = ticks_ - localOffsetTicks(ticks_, ambiguousDst_);
        // East of UTC, the first hours of 0001-01-01 are negative in UTC. At +1 hour, 00:30 is
        // -18,000,000,000 ticks and is stored as 2^62 minus 18,000,000,000.
        if (stored < 0) stored += kTicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalMask);
    }
    // The numeric values of DateTimeKind go straight into the top bits, so they are part of the
    // stored format and must not be renumbered.
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62));
}

std::optional<DateTime> DateTime::tryFromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if ((bits & kLocalMask) == 0) {
        if (ticks < kMinTicks || ticks > kMaxTicks) return std::nullopt;
        const auto kind = (bits >> 62) == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified;
        return DateTime(ticks, kind, false, true);
    }
    // Negative UTC ticks were stored just below 2^62.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    bool dstPass = false;
    int64_t offset;
    // An instant outside the calendar takes the offset found at the nearer end of it.
    if (ticks < kMinTicks) {
        offset = localOffsetTicks(kMinTicks, false);  // offset of MinValue read as local time
    } else if (ticks > kMaxTicks) {
        offset = localOffsetTicks(kMaxTicks, false);
    } else {
        offset = offsetAtUtcTicks(ticks).seconds * kTicksPerSecond;
        const int64_t local = ticks + offset;
        // Remembers which pass of a repeated hour the instant fell in, so that toBinary() can lead
        // back to the same instant.
        dstPass = local >= kMinTicks && local <= kMaxTicks && needsDstPassFlag(local, offset);
    }
    // With UTC ticks for 00:30 on the first day and an offset of -1 hour, the sum is minus 30
    // minutes, which the wrap below turns into 23:30 of that day.
    ticks += offset;
    // Small times wrap around so that they can still give a time of day (as .NET).
    if (ticks < 0) ticks += kTicksPerDay;
    if (ticks < kMinTicks || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Local, dstPass, true);
}

DateTime DateTime::fromBinary(int64_t data) {
    if (auto value = tryFromBinary(data)) return *value;
    throw std::invalid_argument(cat("DateTime: bad binary data ", data));
}

DateTime localFromUtcTicks(int64_t utcTicks) {
    // Clamped for the offset lookup only; the local time is computed from the original ticks and
    // then limited on its own.
    const int64_t clamped = utcTicks < DateTime::kMinTicks   ? DateTime::kMinTicks
                            : utcTicks > DateTime::kMaxTicks ? DateTime::kMaxTicks
                                                             : utcTicks;
    const int64_t offset = offsetAtUtcTicks(clamped).seconds * kTicksPerSecond;
    const int64_t local = utcTicks + offset;
    if (local > DateTime::kMaxTicks) return DateTime(DateTime::kMaxTicks, DateTimeKind::Local);
    if (local < DateTime::kMinTicks) return DateTime(DateTime::kMinTicks, DateTimeKind::Local);
    return DateTime(local, DateTimeKind::Local, needsDstPassFlag(local, offset), true);
}

DateTime DateTime::toUniversal() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The flag decides between the passes of a repeated hour: 02:30, falling back from +2 to +1,
    // becomes 00:30 UTC with it and 01:30 UTC without.
    const int64_t utc = ticks_ - localOffsetTicks(ticks_, ambiguousDst_);
    if (utc > kMaxTicks) return DateTime(kMaxTicks, DateTimeKind::Utc);
    if (utc < kMinTicks) return DateTime(kMinTicks, DateTimeKind::Utc);
    return DateTime(utc, DateTimeKind::Utc);
}

DateTime DateTime::toLocal() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return localFromUtcTicks(ticks_);
}

// Each of these calls decodes the whole date again; code that needs several fields can decode once
// and keep the Civil value, as toString() does.
int DateTime::year() const { return civilOfTicks(ticks_).year; }
int DateTime::month() const { return civilOfTicks(ticks_).month; }
int DateTime::day() const { return civilOfTicks(ticks_).day; }

int DateTime::dayOfYear() const {
    const Civil c = civilOfTicks(ticks_);
    // Both day numbers count from 0001-01-01, and the final + 1 makes January 1 day 1.
    const int64_t jan1 = daysFromCivil(c.year, 1, 1) + kDaysTo1970;
    return static_cast<int>(ticks_ / kTicksPerDay - jan1) + 1;
}

// Adding 1 maps day 0 to Monday, whose value is 1. For 1970-01-01, day 719162, the result is
// 719163 % 7 = 4, a Thursday.
DayOfWeek DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, ambiguousDst_, true);
}

DateTime DateTime::addTicks(int64_t value) const {
    // Comparing against the remaining room avoids forming ticks_ + value first, which could
    // overflow for a large value.
    if (value > kMaxTicks - ticks_ || value < kMinTicks - ticks_)
        throw std::out_of_range("DateTime: result out of range");
    // This moves the wall time without consulting the zone, so adding 24 hours keeps the clock
    // reading even across a DST change. The flag travels along but affects a conversion only where
    // the new wall time is itself ambiguous.
    return DateTime(ticks_ + value, kind_, ambiguousDst_, true);
}

DateTime DateTime::addMillis(double value, double scale) const {
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // The negated form also rejects NaN, for which both comparisons are false. This bound, the
    // length of the whole calendar, keeps the cast and the multiplication in range; addTicks()
    // then checks the actual result.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
        throw std::out_of_range("DateTime: added value out of range");
    return addTicks(static_cast<int64_t>(millis) * kTicksPerMillisecond);
}

DateTime DateTime::addDays(double value) const { return addMillis(value, 86'400'000.0); }
DateTime DateTime::addHours(double value) const { return addMillis(value, 3'600'000.0); }
DateTime DateTime::addMinutes(double value) const { return addMillis(value, 60'000.0); }
DateTime DateTime::addSeconds(double value) const { return addMillis(value, 1'000.0); }
DateTime DateTime::addMilliseconds(double value) const { return addMillis(value, 1.0); }

std::string DateTime::toString() const {
    const Civil c = civilOfTicks(ticks_);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, hour(), minute(),
                  second());
    return buf;
}

// ---- now ----------------------------------------------------------------------------------------

DateTime systemUtcNow() {
    using Tick = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // The system clock may tick more finely than 100 ns; floor drops the remainder toward the
    // past, even before 1970.
    const auto since = std::chrono::floor<Tick>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::kUnixEpochTicks + since.count(), DateTimeKind::Utc);
}

DateTime systemLocalNow() { return localFromUtcTicks(systemUtcNow().ticks()); }

// ---- stamps -------------------------------------------------------------------------------------

std::optional<int64_t> parseStamp(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isDotNetWhite(text[i])) ++i;
    bool negative = false;
    // One sign is consumed at most. A second sign, or a blank after the first, leaves no digits
    // and is rejected below.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digitsStart = i;
    uint64_t value = 0;
    // The magnitude is collected unsigned because the negative side reaches 2^63, one further than
    // the positive side.
    const uint64_t limit = negative ? (uint64_t{1} << 63) : static_cast<uint64_t>(INT64_MAX);
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Tests value * 10 + digit against the limit without computing it. After
        // 922337203685477580, a positive number may still take a 7, but for 8 the right side drops
        // to 922337203685477579 and the text is refused.
        if (value > (limit - digit) / 10) return std::nullopt;  // overflow
        value = value * 10 + digit;
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    while (i < text.size() && isDotNetWhite(text[i])) ++i;
    while (i < text.size() && text[i] == '\0') ++i;
    // White space may be followed by NULs but not the other way round; whatever remains makes the
    // whole text invalid.
    if (i != text.size()) return std::nullopt;
    // 2^63 has no positive int64_t counterpart to negate, so it is mapped directly.
    if (negative) return value == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(value);
    return static_cast<int64_t>(value);
}

std::string formatStamp(int64_t value) { return std::to_string(value); }

std::optional<DateTime> readStamp(std::string_view text) {
    const auto data = parseStamp(text);
    if (!data) return std::nullopt;
    return DateTime::tryFromBinary(*data);
}

std::string writeStamp(const DateTime& value) { return formatStamp(value.toBinary()); }

// ---- time zone ----------------------------------------------------------------------------------

bool setTimeZone(std::string_view tzName) {
    if (tzName.empty()) {
        unsetenv("TZ");
        // localtime_r is not required to reread TZ by itself, so each change of the variable is
        // followed by tzset().
        tzset();
        return true;
    }
    const std::string name(tzName);
    setenv("TZ", name.c_str(), 1);
    tzset();

    // A leading colon marks the value as a zone file name and is not part of the path.
    std::string file = name[0] == ':' ? name.substr(1) : name;
    bool found = false;
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code ec;
    if (!file.empty() && file[0] == '/') {
        found = std::filesystem::is_regular_file(file, ec);
    } else {
        const char* dir = std::getenv("TZDIR");
        const std::filesystem::path base = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
        found = std::filesystem::is_regular_file(base / file, ec);
    }
    // A POSIX rule string such as "CET-1CEST,M3.5.0,M10.5.0/3" needs no file.
    const std::string head = name.substr(0, name.find(','));
    // A digit before the first comma suggests a rule, as in "CET-1CEST". The slash test keeps out
    // names such as "Etc/GMT+5", which contain a digit but need a file; it looks at the head only,
    // because the part after the comma may hold a slash of its own.
    const bool posixRule = name[0] != ':' && head.find('/') == std::string::npos &&
                           head.find_first_of("0123456789") != std::string::npos;
    if (found || posixRule) return true;
    // False is only a report: TZ keeps the requested name, and the previous zone is not restored.
    logWarning(cat("time zone '", name, "' not found (is tzdata installed?); local time falls back to UTC"));
    return false;
}

std::string timeZone() {
    const char* tz = std::getenv("TZ");
    return tz != nullptr ? tz : "";
}

int64_t utcOffsetAtUtc(int64_t utcTicks) { return offsetAtUtcTicks(utcTicks).seconds * kTicksPerSecond; }

}  // namespace sd

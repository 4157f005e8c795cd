/*
 * Every reading goes through utcTicks(), which returns either the frozen instant or the system
 * time plus a skew, and now() and utcNow() only convert that result. set() and advance() change
 * this state; useSystemTime() leaves the frozen mode and clears the skew.
 */
#include "platform/base/Clock.h"

#include <cmath>

namespace sd {
namespace {

int64_t clampTicks(long double ticks) {
    if (!(ticks > DateTime::kMinTicks)) return DateTime::kMinTicks;  // also NaN
    if (ticks > DateTime::kMaxTicks) return DateTime::kMaxTicks;
    return static_cast<int64_t>(ticks);
}

}  // namespace

int64_t Clock::utcTicks() const {
    if (fixed_) return fixedUtcTicks_;
    return clampTicks(static_cast<long double>(systemUtcNow().ticks()) + static_cast<long double>(skewTicks_));
}

DateTime Clock::now() const { return localFromUtcTicks(utcTicks()); }

DateTime Clock::utcNow() const { return DateTime(utcTicks(), DateTimeKind::Utc); }

void Clock::set(DateTime time) {
    fixed_ = true;
    fixedUtcTicks_ = time.toUniversal().ticks();
}

void Clock::advance(double seconds) {
    if (std::isnan(seconds)) return;
    // Rounded to whole ticks, so 0.25 s becomes 2,500,000. An infinite value passes the NaN test
    // and is held by the limits applied in both branches.
    const long double delta = std::round(static_cast<long double>(seconds) * kTicksPerSecond);
    if (fixed_) {
        fixedUtcTicks_ = clampTicks(static_cast<long double>(fixedUtcTicks_) + delta);
    } else {
        // The skew stays within the range of the calendar, so the sum cannot overflow.
        const long double skew = static_cast<long double>(skewTicks_) + delta;
        const long double limit = static_cast<long double>(DateTime::kMaxTicks);
        skewTicks_ = static_cast<int64_t>(skew > limit ? limit : (skew < -limit ? -limit : skew));
    }
}

void Clock::useSystemTime() {
    fixed_ = false;
    skewTicks_ = 0;
}

}  // namespace sd

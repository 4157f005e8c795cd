#pragma once
// The game's source of "now". Normally the system clock; tests and headless runs fix it with
// set() and move it with advance(). The engine owns one instance; game code asks it instead of
// reading the system clock.
//
// A fixed clock keeps a UTC instant, so advancing it across a DST change gives the local time a
// real device would show (01:59 + 2 minutes on a spring-forward night is 03:01), and a later
// change of time zone changes the local time it reports.
#include "platform/base/DateTime.h"

#include <cstdint>

namespace sd {

class Clock {
public:
    // Local time now, with the repeated-hour flag as DateTime.Now sets it.
    DateTime now() const;
    DateTime utcNow() const;

    // Fixes the clock at that moment (Local or Unspecified: local wall time, resolved as
    // DateTime.ToUniversalTime does; Utc: that instant). It stays there until advanced.
    void set(DateTime time);
    // Moves the clock by SECONDS (negative moves it back, like a device clock set back). On a
    // fixed clock this moves the fixed moment; on the system clock it adds a skew to it.
    void advance(double seconds);
    // Back to the system clock, without skew.
    void useSystemTime();
    bool isFixed() const { return fixed_; }

private:
    int64_t utcTicks() const;

    bool fixed_ = false;
    int64_t fixedUtcTicks_ = 0;
    int64_t skewTicks_ = 0;
};

}  // namespace sd

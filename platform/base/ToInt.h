#pragma once
// Float-to-int conversion of game state (speeds, timers, scores, fill amounts). A plain cast of
// NaN, an infinity or a value beyond the int range is undefined behaviour in C++ (the Release
// build may crash or show garbage); these helpers define it: NaN gives 0 and everything else
// stops at the int range. Within the range they round like their std:: namesakes.
#include <climits>
#include <cmath>
#include <optional>

namespace sd {

// Toward zero, like static_cast<int>.
inline int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

inline int floorToInt(double v) { return toInt(std::floor(v)); }
inline int ceilToInt(double v) { return toInt(std::ceil(v)); }
// Halves away from zero, like std::lround.
inline int roundToInt(double v) { return toInt(std::round(v)); }

// The int V holds exactly, or nothing (a fraction, NaN, an infinity, beyond the int range).
inline std::optional<int> exactInt(double v) {
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX))) return {};
    if (std::trunc(v) != v) return {};
    return static_cast<int>(v);
}

}  // namespace sd

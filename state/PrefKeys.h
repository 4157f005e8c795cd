#pragma once
// Helpers for the preference keys shared by the whole game.
//
// Per-item keys are a fixed prefix followed by the decimal item number, with no separator and
// no leading zeros: prefKey("UnlockedPlayer", 9) is "UnlockedPlayer9", prefKey("car", 12) is
// "car12". Keys are case-sensitive.
#include <string>
#include <string_view>

// The per-item key PREFIX + N.
inline std::string prefKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// The string that marks a TK car as owned under "UnlockedPlayer" + id. Only this exact,
// case-sensitive value counts; anything else (including "purchased") means not owned.
inline constexpr std::string_view kPurchased = "Purchased";

inline bool isPurchased(std::string_view stored) { return stored == kPurchased; }

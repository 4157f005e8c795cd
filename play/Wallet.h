#pragma once
// Sums of wallet amounts read from the preference store. A tampered store can hold values
// whose sum or product does not fit an int; such results stop at the int range (with a
// warning) instead of wrapping round to a negative wallet.
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/base/Log.h"

namespace tk {

inline int saturate(int64_t v, std::string_view what) {
    if (v > INT_MAX || v < INT_MIN) {
        sd::logWarning(
            sd::cat("Out-of-range amount for ", what, ": ", v, "; kept at the int range"));
        return v > INT_MAX ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(v);
}

inline int addAmounts(int a, int b, std::string_view what) {
    return saturate(static_cast<int64_t>(a) + b, what);
}

inline int multiplyAmounts(int a, int b, std::string_view what) {
    return saturate(static_cast<int64_t>(a) * b, what);
}

}  // namespace tk

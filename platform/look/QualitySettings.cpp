/*
 * Holds the fixed quality table and keeps level_ inside it, so current() can index without a
 * check.
 */
#include "platform/look/QualitySettings.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace sd {

// Rows follow level numbers; the top four omit surfaceDetail and so keep its default, true.
std::span<const QualityLevel> QualitySettings::table() {
    // Lower levels trade shadows, resolution and the distance props are drawn to for frame rate
    // on weak and software renderers.
    static constexpr std::array<QualityLevel, kLevelCount> levels{{
        {"Very Low", false, 0, 0, 0.4f, 0, false, 120, 4, false},
        {"Low", false, 0, 0, 0.5f, 0, false, 180, 3, false},
        {"Medium", true, 30, 512, 0.8f, 0, true, 250, 2.5f},
        {"High", true, 45, 1024, 0.9f, 2, true, 400, 2},
        {"Very High", true, 70, 2048, 1, 4, true, 0, 0.5f},
        {"Ultra", true, 150, 4096, 1, 8, true, 0, 0.25f},
    }};
    return levels;
}

std::string_view QualitySettings::levelName(int level) {
    // Tested before the cast, since -1 as size_t would be a huge index.
    if (level < 0 || level >= kLevelCount) return {};
    return table()[static_cast<size_t>(level)].name;
}

void QualitySettings::setQualityLevel(int level) {
    // Level 9 becomes 5 and -2 becomes 0, each with a warning.
    int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level)
        logWarning(cat("Quality level ", level, " is outside 0..", kLevelCount - 1, "; using ",
                       clamped, " (", levelName(clamped), ")"));
    level_ = clamped;
}

}  // namespace sd

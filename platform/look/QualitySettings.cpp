/*
 * Serves a fixed table of quality levels and keeps one index into it, clamped on every write, so
 * current() can index the table unchecked.
 */
#include "platform/look/QualitySettings.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace sd {

std::span<const QualityLevel> QualitySettings::table() {
    // Lower levels trade shadows and resolution for frame rate on the software renderer.
    static constexpr std::array<QualityLevel, kLevelCount> levels{{
        {"Very Low", false, 0, 0, 0.5f, 0, false},
        {"Low", false, 0, 0, 0.75f, 0, false},
        {"Medium", true, 40, 512, 1, 0, true},
        {"High", true, 70, 1024, 1, 2, true},
        {"Very High", true, 120, 2048, 1, 4, true},
        {"Ultra", true, 150, 4096, 1, 8, true},
    }};
    return levels;
}

std::string_view QualitySettings::levelName(int level) {
    // The range is tested before the cast because a negative level would wrap to a huge index.
    if (level < 0 || level >= kLevelCount) return {};
    return table()[static_cast<size_t>(level)].name;
}

void QualitySettings::setQualityLevel(int level) {
    // A request for 9 becomes 5 and -1 becomes 0, with the warning below.
    int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level)
        logWarning(cat("Quality level ", level, " is outside 0..", kLevelCount - 1, "; using ",
                       clamped, " (", levelName(clamped), ")"));
    level_ = clamped;
}

}  // namespace sd

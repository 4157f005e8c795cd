/*
 * Maps stored quality names to engine levels and applies the result at start-up.
 */
#include "settings/QualityChoice.h"

#include "platform/base/Log.h"
#include "platform/look/QualitySettings.h"
#include "platform/prefs/PreferenceStore.h"

namespace settings {

std::optional<int> qualityLevelOf(std::string_view name) {
    // The match is exact and case-sensitive, so "low" yields nothing.
    if (name == "Low") return kLowQuality;
    if (name == "Medium") return kMediumQuality;
    if (name == "High") return kHighQuality;
    return std::nullopt;
}

void applyStoredQuality(sd::Engine& engine) {
    auto& prefs = engine.prefs();
    int level = kHighQuality;
    // Checking for the key first keeps a first launch, with nothing stored, from logging the
    // warning meant for unknown text.
    if (prefs.hasKey("QualityLevel")) {
        const std::string stored = prefs.getString("QualityLevel");
        if (auto l = qualityLevelOf(stored))
            level = *l;
        else
            sd::logWarning(sd::cat("Stored \"QualityLevel\" \"", stored,
                                   "\" is not Low, Medium or High; starting with High"));
    }
    engine.service<sd::QualitySettings>().setQualityLevel(level);
}

}  // namespace settings

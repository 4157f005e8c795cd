#pragma once
// The stored quality choice: "QualityLevel" holds "Low", "Medium" or "High", which stand for
// the quality levels 1, 3 and 4. Applied when the game starts and whenever a settings screen
// opens.
#include <optional>
#include <string_view>

namespace sd {
class Engine;
}

namespace settings {

inline constexpr int kLowQuality = 1, kMediumQuality = 3, kHighQuality = 4;

// The quality level a stored name stands for; nothing for any other text.
std::optional<int> qualityLevelOf(std::string_view name);

// At start-up: applies the stored choice, or High when nothing (or something unknown, with a
// warning) is stored. Stores nothing.
void applyStoredQuality(sd::Engine& engine);

}  // namespace settings

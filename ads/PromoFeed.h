#pragma once
// Where the cross-promotion entries come from: the build's defaults, replaced by the player's
// own list when the data folder holds a `promo.ini`. Each line of that file is one entry,
// `NAME TEXT_URL IMAGE_URL`; blank lines and lines starting with `#` are skipped, and so is a
// malformed line, with a warning naming it. Both addresses must be http or https. Entries past
// cpManager::kMaxEntries are skipped with one warning.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "ads/Links.h"

namespace sd {
class Engine;
}

namespace promo {

// The entries of a promo.ini text; SOURCE names the file in warnings.
std::vector<Links> parsePromoIni(std::string_view text, std::string_view source);

// Reads FILE when it exists (a missing file is no override; an unreadable or oversized one is
// logged and ignored). The list may be empty: a file without entries turns promotion off.
std::optional<std::vector<Links>> readPromoIni(const std::filesystem::path& file);

// The override the game was started with, kept per engine; cpManager takes it when it wakes.
struct PromoOverride {
    explicit PromoOverride(sd::Engine&) {}
    std::optional<std::vector<Links>> entries;
};

}  // namespace promo

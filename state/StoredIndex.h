#pragma once
// Stored indices ("modes", "stuntLevels", "carnum", ...) pick an entry of a list set in the
// scene. A value outside the list (a tampered save, an older build's bug) would crash or strand
// the player, so readers go through checkedStoredIndex: an out-of-range value is logged once,
// replaced in the store by the fallback (so the next read and every other reader see a value
// the player can continue from) and returned as the fallback.
#include <optional>
#include <string_view>

namespace sd {
class PreferenceStore;
}

// The stored int KEY if it lies in [LO, HI]; otherwise FALLBACK (or the nearer bound when
// none is given), written back. READER names the component for the warning.
int checkedStoredIndex(sd::PreferenceStore& prefs, std::string_view key, int lo, int hi,
                       std::optional<int> fallback, std::string_view reader);

// A stored wallet ("coins", "gems", "GoldAmount", "Cash"): no payout or price takes one below
// zero, so a negative value (a tampered save) is repaired to 0 the same way, with a warning.
int checkedWallet(sd::PreferenceStore& prefs, std::string_view key, std::string_view reader);
